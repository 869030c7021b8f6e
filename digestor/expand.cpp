#include "expand.hpp"

#include <cstring>

#include "digestor_settings.hpp"
#include "kitlib.h"
#include "messages.hpp"

namespace digestor {
namespace {

// Where a marker occurs in a text: the first occurrence, the end of the last, how many.
struct Occurrences {
  char* first = nullptr;
  char* lastEnd = nullptr;
  std::size_t count = 0;
};

// Finds the occurrences of `marker` left to right, never overlapping, as KitReplaceString
// replaces them.
Occurrences Find(char* text, std::size_t length, const char* marker, std::size_t markerLength) {
  Occurrences found;
  char* const end = text + length;
  for (char* at = text; at < end;) {
    at = static_cast<char*>(std::memchr(at, marker[0], static_cast<std::size_t>(end - at)));
    if (at == nullptr) break;
    std::size_t matched = 1;
    while (matched < markerLength && at + matched < end && at[matched] == marker[matched]) ++matched;
    if (matched < markerLength) {
      ++at;
      continue;
    }
    if (found.first == nullptr) found.first = at;
    ++found.count;
    at += markerLength;
    found.lastEnd = at;
  }
  return found;
}

// Replaces every `marker` (of `markerLength` characters) in `text` (of `length`) by `with`
// (of `withLength`) and returns the new length. KitReplaceString obtains a scratch block and
// runs over the whole text it is given on every call, so it is called only when the marker
// occurs, and only on the stretch from the first occurrence to the end of the last; the rest
// of the line is moved to make room, or closed up behind, the result.
std::size_t Replace(char* text, std::size_t length, const char* marker, std::size_t markerLength,
                    const char* with, std::size_t withLength) {
  const Occurrences found = Find(text, length, marker, markerLength);
  if (found.count == 0) return length;
  const std::size_t stretch = static_cast<std::size_t>(found.lastEnd - found.first);
  const std::size_t result = stretch + found.count * withLength - found.count * markerLength;
  char* const tail = found.lastEnd;
  const std::size_t tailLength = length - static_cast<std::size_t>(tail - text);
  if (result > stretch) {
    // Growing: the tail moves right first; the result's NUL lands on its first byte.
    char* const moved = found.first + result;
    std::memmove(moved, tail, tailLength + 1);
    const char kept = *moved;
    *tail = '\0';
    KitReplaceString(found.first, marker, with);
    *moved = kept;
  } else {
    // Keeping or shrinking: the result ends before the tail, which then closes up.
    const char kept = *tail;
    *tail = '\0';
    KitReplaceString(found.first, marker, with);
    *tail = kept;
    std::memmove(found.first + result, tail, tailLength + 1);
  }
  return length + result - stretch;
}

std::size_t Replace(char* text, std::size_t length, const char* marker, const char* with) {
  return Replace(text, length, marker, std::strlen(marker), with, std::strlen(with));
}

// Whether `value` could make a marker: a "$" in it that is followed by "P" and one of the
// digits 1 to 5, or that the value's end cuts off before that is settled.
bool CouldMakeMarker(const char* value, std::size_t length) {
  const char* const end = value + length;
  for (const char* at = value; at < end; ++at) {
    at = static_cast<const char*>(std::memchr(at, '$', static_cast<std::size_t>(end - at)));
    if (at == nullptr) break;
    if (end - at < 2) return true;
    if (at[1] != 'P') continue;
    if (end - at < 3 || (at[2] >= '1' && at[2] <= '5')) return true;
  }
  return false;
}

// Whether a field or a hidden form of `line` could make a marker (hash texts never can).
bool CouldMakeMarker(const DataLine& line) {
  for (int i = 0; i < kFieldCount; ++i) {
    if (CouldMakeMarker(line.fields[i], line.fieldLengths[i]) ||
        CouldMakeMarker(line.hidden[i], line.hiddenLengths[i]))
      return true;
  }
  return false;
}

std::size_t Count(const char* text, char c) {
  std::size_t count = 0;
  for (; *text != '\0'; ++text) count += *text == c;
  return count;
}

}  // namespace

void PrepareTemplate(const char* templ, PreparedTemplate& prepared) {
  prepared.length = std::strlen(templ);
  prepared.fits = prepared.length <= kMaxLine;
  if (!prepared.fits) return;
  char* text = prepared.text;
  std::memcpy(text, templ, prepared.length + 1);
  prepared.length = Replace(text, prepared.length, "`", "\"");
  prepared.length = Replace(text, prepared.length, "$Hash", "#");
  prepared.length = Replace(text, prepared.length, "$Version", messages::kVersion);
  prepared.length = Replace(text, prepared.length, "$NewLine", "\n");
  MakePlan(text, prepared.length, prepared.plan);
}

bool HideField(DataLine& line, int index) {
  char* hidden = line.hidden[index];
  std::memcpy(hidden, line.fields[index], line.fieldLengths[index] + 1);
  KitHidePlainText(kHideKey, hidden);
  const std::size_t length = std::strlen(hidden);
  const std::size_t backslashes = Count(hidden, '\\');
  const std::size_t quotes = Count(hidden, '"');
  if (length + backslashes + quotes > kMaxLine) return false;
  // Backslashes first, so that the backslashes put before the quotes stay single.
  if (backslashes != 0) KitReplaceString(hidden, "\\", "\\\\");
  if (quotes != 0) KitReplaceString(hidden, "\"", "\\\"");
  line.hiddenLengths[index] = length + backslashes + quotes;
  return true;
}

const char* DataLine::Value(int step, std::size_t& length) const {
  const int field = step % kFieldCount;
  switch (step / kFieldCount) {
    case 0:
      length = kHashTextSize - 1;
      return hashes[field];
    case 1:
      length = hiddenLengths[field];
      return hidden[field];
    default:
      length = fieldLengths[field];
      return fields[field];
  }
}

std::size_t ExpandLine(const PreparedTemplate& prepared, const DataLine& line, char* out) {
  if (prepared.plan.usable && !CouldMakeMarker(line)) return ExpandByPlan(prepared.plan, line, out);
  // Each replacement runs over what the ones before it put in.
  std::memcpy(out, prepared.text, prepared.length + 1);
  std::size_t length = prepared.length;
  for (int step = 0; step < kStepCount && length <= kMaxLine; ++step) {
    std::size_t valueLength = 0;
    const char* value = line.Value(step, valueLength);
    length = Replace(out, length, kSteps[step].marker, kSteps[step].length, value, valueLength);
  }
  return length;
}

}  // namespace digestor

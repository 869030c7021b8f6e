// SPDX-License-Identifier: MIT
#include "expand.hpp"

#include <cstring>

#include "digestor_settings.hpp"
#include "kitlib.h"
#include "messages.hpp"

namespace digestor {
namespace {

// The block in which replacements and escapes are built: obtained once per run, the first
// time there is something to replace, and kept to the end. It is requested under the name
// that KITLIB's replacement routine gives its own scratch block, so running out of memory
// for it ends the run as before: "KITSTR01(55): Malloc of 10000 bytes failed..." and 255.
constexpr std::uint32_t kScratchSize = 10000;
char* Scratch() {
  static char* const block = static_cast<char*>(KitMalloc(kScratchSize, "KITSTR01", 55));
  return block;
}

// The next occurrence of `marker` (of `markerLength` characters) in [at, end), or null.
const char* FindMarker(const char* at, const char* end, const char* marker,
                       std::size_t markerLength) {
  while (at < end) {
    at = static_cast<const char*>(std::memchr(at, marker[0], static_cast<std::size_t>(end - at)));
    if (at == nullptr) return nullptr;
    if (static_cast<std::size_t>(end - at) >= markerLength &&
        std::memcmp(at + 1, marker + 1, markerLength - 1) == 0)
      return at;
    ++at;
  }
  return nullptr;
}

// Replaces every `marker` in `text` (of `length` characters, at most 1000) by `with`, left to
// right, never overlapping, never searching what it put in, and returns the new length. When
// that would be over 1000 characters, `text` is left as it is and the length is returned.
std::size_t Replace(char* text, std::size_t length, const char* marker, std::size_t markerLength,
                    const char* with, std::size_t withLength) {
  const char* const end = text + length;
  const char* at = FindMarker(text, end, marker, markerLength);
  if (at == nullptr) return length;
  std::size_t count = 0;
  for (const char* found = at; found != nullptr;
       found = FindMarker(found + markerLength, end, marker, markerLength))
    ++count;
  const std::size_t result = length + count * withLength - count * markerLength;
  if (result > kMaxLine) return result;
  char* const scratch = Scratch();
  char* out = scratch;
  const char* done = text;
  for (; at != nullptr; at = FindMarker(done, end, marker, markerLength)) {
    const auto before = static_cast<std::size_t>(at - done);
    std::memcpy(out, done, before);
    std::memcpy(out + before, with, withLength);
    out += before + withLength;
    done = at + markerLength;
  }
  const auto rest = static_cast<std::size_t>(end - done);
  std::memcpy(out, done, rest);
  std::memcpy(text, scratch, result);
  text[result] = '\0';
  return result;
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
  KitHidePlainText(kHideKey, hidden);  // keeps the length
  const std::size_t length = line.fieldLengths[index];
  std::size_t escapes = 0;
  for (std::size_t i = 0; i < length; ++i) escapes += hidden[i] == '\\' || hidden[i] == '"';
  if (length + escapes > kMaxLine) return false;
  if (escapes != 0) {
    // One pass that doubles every backslash and puts one before every quote: the same as
    // doubling the backslashes first, so that those put before quotes stay single.
    char* const plain = Scratch();
    std::memcpy(plain, hidden, length);
    char* out = hidden;
    for (std::size_t i = 0; i < length; ++i) {
      if (plain[i] == '\\' || plain[i] == '"') *out++ = '\\';
      *out++ = plain[i];
    }
    *out = '\0';
  }
  line.hiddenLengths[index] = length + escapes;
  return true;
}

void DataLine::Values(const char* (&values)[kStepCount],
                      std::size_t (&lengths)[kStepCount]) const {
  for (int i = 0; i < kFieldCount; ++i) {
    values[i] = hashes[i];
    lengths[i] = kHashTextSize - 1;
    values[kFieldCount + i] = hidden[i];
    lengths[kFieldCount + i] = hiddenLengths[i];
    values[2 * kFieldCount + i] = fields[i];
    lengths[2 * kFieldCount + i] = fieldLengths[i];
  }
}

bool PlanHolds(const PreparedTemplate& prepared, const DataLine& line) {
  const ExpansionPlan& plan = prepared.plan;
  if (!plan.usable) return false;
  // Hash texts never make a marker; a value the plan does not put in never stands in the line.
  for (int i = 0; i < kFieldCount; ++i) {
    if (plan.Uses(kFieldCount + i) && CouldMakeMarker(line.hidden[i], line.hiddenLengths[i]))
      return false;
    if (plan.Uses(2 * kFieldCount + i) && CouldMakeMarker(line.fields[i], line.fieldLengths[i]))
      return false;
  }
  return true;
}

std::size_t ExpandLine(const PreparedTemplate& prepared, const DataLine& line, char* out) {
  if (PlanHolds(prepared, line)) return ExpandByPlan(prepared.plan, line, out);
  return ExpandStepwise(prepared, line, out);
}

std::size_t ExpandStepwise(const PreparedTemplate& prepared, const DataLine& line, char* out) {
  // Each replacement runs over what the ones before it put in.
  std::memcpy(out, prepared.text, prepared.length + 1);
  std::size_t length = prepared.length;
  const char* values[kStepCount];
  std::size_t lengths[kStepCount];
  line.Values(values, lengths);
  for (int step = 0; step < kStepCount && length <= kMaxLine; ++step)
    length = Replace(out, length, kSteps[step].marker, kSteps[step].length, values[step],
                     lengths[step]);
  return length;
}

}  // namespace digestor

#include "expand.hpp"

#include <cstring>

#include "digestor_settings.hpp"
#include "kitlib.h"
#include "messages.hpp"

namespace digestor {
namespace {

constexpr const char* kHashMarkers[kFieldCount] = {"$P1#", "$P2#", "$P3#", "$P4#", "$P5#"};
constexpr const char* kHiddenMarkers[kFieldCount] = {"$P1*", "$P2*", "$P3*", "$P4*", "$P5*"};
constexpr const char* kFieldMarkers[kFieldCount] = {"$P1", "$P2", "$P3", "$P4", "$P5"};

// Replaces every `marker` in `text` (of `length` characters) by `with` and returns the new
// length. KitReplaceString obtains a scratch block on every call, so it is called only when
// the marker occurs.
std::size_t Replace(char* text, std::size_t length, const char* marker, const char* with) {
  if (std::strstr(text, marker) == nullptr) return length;
  const auto count = static_cast<std::size_t>(KitReplaceString(text, marker, with));
  return length + count * std::strlen(with) - count * std::strlen(marker);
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
}

bool HideField(DataLine& line, int index) {
  char* hidden = line.hidden[index];
  std::strcpy(hidden, line.fields[index]);
  KitHidePlainText(kHideKey, hidden);
  const std::size_t backslashes = Count(hidden, '\\');
  const std::size_t quotes = Count(hidden, '"');
  if (std::strlen(hidden) + backslashes + quotes > kMaxLine) return false;
  // Backslashes first, so that the backslashes put before the quotes stay single.
  if (backslashes != 0) KitReplaceString(hidden, "\\", "\\\\");
  if (quotes != 0) KitReplaceString(hidden, "\"", "\\\"");
  return true;
}

std::size_t ExpandLine(const PreparedTemplate& prepared, const DataLine& line, char* out) {
  std::memcpy(out, prepared.text, prepared.length + 1);
  std::size_t length = prepared.length;
  // Each group runs over what the groups before it put in: "$P1#" and "$P1*" go before
  // "$P1", so they are never taken for "$P1" and a following "#" or "*".
  for (int i = 0; i < kFieldCount && length <= kMaxLine; ++i)
    length = Replace(out, length, kHashMarkers[i], line.hashes[i]);
  for (int i = 0; i < kFieldCount && length <= kMaxLine; ++i)
    length = Replace(out, length, kHiddenMarkers[i], line.hidden[i]);
  for (int i = 0; i < kFieldCount && length <= kMaxLine; ++i)
    length = Replace(out, length, kFieldMarkers[i], line.fields[i]);
  return length;
}

}  // namespace digestor

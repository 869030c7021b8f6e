// SPDX-License-Identifier: MIT
#include "kit/replace.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kit/alloc.hpp"

namespace kit {
namespace {

// The module tag and line under which ReplaceInPlace names its scratch block, so that an
// out-of-memory end reads "KITSTR01(55): Malloc of ... bytes failed...".
constexpr const char* kStringModule = "KITSTR01";
constexpr std::int32_t kScratchLine = 55;

}  // namespace

std::size_t CountOccurrences(std::string_view text, std::string_view from) {
  if (from.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos;
       at = text.find(from, at + from.size())) {
    ++count;
  }
  return count;
}

void ReplaceInto(std::string_view text, std::string_view from, std::string_view to,
                 std::size_t count, char* out) {
  std::size_t done = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t at = text.find(from, done);
    out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(done),
                    text.begin() + static_cast<std::ptrdiff_t>(at), out);
    out = std::copy(to.begin(), to.end(), out);
    done = at + from.size();
  }
  std::copy(text.begin() + static_cast<std::ptrdiff_t>(done), text.end(), out);
}

std::size_t ScratchSize(std::size_t textLength, std::size_t fromLength, std::size_t toLength,
                        std::size_t resultLength) {
  const std::size_t factor = toLength > fromLength ? 10 : 1;
  return std::max({(textLength + 1) * factor, std::size_t{10000}, resultLength + 1});
}

std::size_t ReplaceInPlace(char* text, const char* fromText, const char* toText) {
  // The usual call finds nothing: it ends here, before anything is measured.
  const char* hit = *fromText != '\0' ? std::strstr(text, fromText) : nullptr;
  if (hit == nullptr) return 0;
  const std::size_t textLength = std::strlen(text);
  const std::size_t fromLength = std::strlen(fromText);
  const std::size_t toLength = std::strlen(toText);
  // The result outgrows the least scratch block only when the replacement is more than ten
  // times the search text; only then are the occurrences counted first.
  const std::size_t resultBound =
      toLength > 10 * fromLength
          ? ReplacedLength(textLength, CountOccurrences(text, fromText), fromLength, toLength)
          : 0;
  auto* scratch = static_cast<char*>(Allocate(
      ScratchSize(textLength, fromLength, toLength, resultBound), kStringModule, kScratchLine));
  // One pass: each search starts where the last occurrence ended.
  char* out = scratch;
  const char* done = text;
  std::size_t count = 0;
  do {
    out = std::copy(done, hit, out);
    out = std::copy(toText, toText + toLength, out);
    done = hit + fromLength;
    ++count;
    hit = std::strstr(done, fromText);
  } while (hit != nullptr);
  out = std::copy(done, static_cast<const char*>(text) + textLength, out);
  *out = '\0';
  std::memcpy(text, scratch, static_cast<std::size_t>(out - scratch) + 1);
  Release(scratch);
  return count;
}

}  // namespace kit

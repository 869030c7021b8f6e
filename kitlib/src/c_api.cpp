// The C interface of KITLIB: each routine forwards to the C++ core.
#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <string_view>

#include "kit/alloc.hpp"
#include "kit/commas.hpp"
#include "kit/crc.hpp"
#include "kit/hide.hpp"
#include "kit/parse.hpp"
#include "kit/replace.hpp"
#include "kitlib.h"

namespace {

// The module tag and lines under which KitReplaceString names its scratch block.
constexpr const char* kStringModule = "KITSTR01";
constexpr std::int32_t kScratchAllocLine = 55;
constexpr std::int32_t kScratchFreeLine = 74;

// The scratch block of one replacement: ten times the text when the replacement is longer
// than the search text, once the text otherwise, never below 10000 bytes - and never smaller
// than the result, so that the result always fits.
std::size_t ScratchSize(std::size_t textLength, std::size_t fromLength, std::size_t toLength,
                        std::size_t resultLength) {
  const std::size_t factor = toLength > fromLength ? 10 : 1;
  return std::max({(textLength + 1) * factor, std::size_t{10000}, resultLength + 1});
}

std::span<const unsigned char> Bytes(const void* bytes, std::uint32_t count) {
  if (count == 0) return {};
  return {static_cast<const unsigned char*>(bytes), count};
}

}  // namespace

extern "C" {

char* KitParsePointPastWhiteSpace(const KitParseOptions* opts, const char* text) {
  const kit::ParseSets sets = kit::ParseSets::From(opts);
  while (sets.IsWhite(*text)) ++text;
  return const_cast<char*>(text);
}

void KitParseRemoveTrailingWhiteSpc(const KitParseOptions* opts, char* text,
                                    const char* commentMarker) {
  const std::size_t length = kit::TrimmedLength(kit::ParseSets::From(opts), text,
                                                commentMarker != nullptr ? commentMarker : "");
  // Every byte from the cut on becomes NUL, up to the old end.
  std::fill(text + length, text + std::strlen(text), '\0');
}

int32_t KitParseGetNextToken(const KitParseOptions* opts, char* token, int32_t tokenSize,
                             char** cursor) {
  if (token == nullptr || tokenSize < 1) return KIT_TOKEN_TOO_LONG;
  if (cursor == nullptr || *cursor == nullptr) {
    token[0] = '\0';
    return KIT_TOKEN_NONE;
  }
  std::size_t pos = 0;
  std::size_t length = 0;
  const int32_t result =
      kit::NextToken(kit::ParseSets::From(opts), *cursor, pos,
                     std::span<char>(token, static_cast<std::size_t>(tokenSize)), length);
  *cursor += pos;
  return result;
}

int32_t KitReplaceString(char* text, const char* search, const char* replacement) {
  const std::string_view from(search);
  const std::string_view to(replacement);
  const std::string_view original(text);
  const std::size_t count = kit::CountOccurrences(original, from);
  const std::size_t resultLength = original.size() + count * to.size() - count * from.size();
  auto* scratch = static_cast<char*>(
      kit::Allocate(ScratchSize(original.size(), from.size(), to.size(), resultLength),
                    kStringModule, kScratchAllocLine));
  char* out = scratch;
  std::size_t done = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t at = original.find(from, done);
    out = std::copy(original.begin() + static_cast<std::ptrdiff_t>(done),
                    original.begin() + static_cast<std::ptrdiff_t>(at), out);
    out = std::copy(to.begin(), to.end(), out);
    done = at + from.size();
  }
  out = std::copy(original.begin() + static_cast<std::ptrdiff_t>(done), original.end(), out);
  *out = '\0';
  std::memcpy(text, scratch, resultLength + 1);
  KitFree(scratch, kStringModule, kScratchFreeLine);
  return static_cast<int32_t>(std::min<std::size_t>(count, INT32_MAX));
}

char* KitAddCommas(char* dest, const char* source) {
  const std::string grouped = kit::AddCommas(source);
  std::memcpy(dest, grouped.c_str(), grouped.size() + 1);
  return dest;
}

void* KitMalloc(uint32_t size, const char* sourceTag, int32_t line) {
  return kit::Allocate(size, sourceTag, line);
}

int KitFree(void* block, const char* /*sourceTag*/, int32_t /*line*/) {
  kit::Release(block);
  return 0;
}

uint32_t KitUpdateCrc32(uint32_t previous, const void* bytes, uint32_t count) {
  return kit::Crc32(previous, Bytes(bytes, count));
}

uint16_t KitUpdateCrc16(uint16_t previous, const void* bytes, uint32_t count) {
  return kit::Crc16(previous, Bytes(bytes, count));
}

void KitHidePlainText(int key, char* text) { kit::Hide(key, {text, std::strlen(text)}); }

void KitRevealHiddenText(int key, char* text) { kit::Reveal(key, {text, std::strlen(text)}); }

}  // extern "C"

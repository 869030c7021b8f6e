// SPDX-License-Identifier: MIT
// The C interface of KITLIB: each routine translates its arguments and results for the C++
// core and forwards to it. Nothing here decides how a routine works.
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
#include "kit/token_reader.hpp"
#include "kitlib.h"

namespace {

// The token results cross the interface by value.
static_assert(static_cast<int32_t>(kit::Token::kPlain) == KIT_TOKEN_PLAIN);
static_assert(static_cast<int32_t>(kit::Token::kQuoted) == KIT_TOKEN_QUOTED);
static_assert(static_cast<int32_t>(kit::Token::kSingle) == KIT_TOKEN_SINGLE);
static_assert(static_cast<int32_t>(kit::Token::kNone) == KIT_TOKEN_NONE);
static_assert(static_cast<int32_t>(kit::Token::kTooLong) == KIT_TOKEN_TOO_LONG);
static_assert(static_cast<int32_t>(kit::Token::kBadEscape) == KIT_TOKEN_BAD_ESCAPE);
static_assert(static_cast<int32_t>(kit::Token::kUnterminated) == KIT_TOKEN_UNTERMINATED);
static_assert(static_cast<int32_t>(kit::Token::kBadAfterQuote) == KIT_TOKEN_BAD_AFTER_QUOTE);

// The sets of a null options record: the default sets, without escapes, made at compile
// time (a static made at first use would need the C++ runtime).
constexpr kit::ParseSets kDefaultSets{};

// Calls `parse(sets, args...)` with the sets of the record `opts`, made for the call; a
// record without a white-space set has the default white space. Kept out of line, so that
// the calls without a record do not pay for the room of the sets.
template <typename Parse, typename... Args>
[[gnu::noinline]] auto WithRecord(const KitParseOptions& opts, Parse parse, Args... args) {
  const kit::CharClasses classes(
      opts.WhiteSpace != nullptr ? opts.WhiteSpace : kit::kDefaultWhiteSpace,
      opts.SingleCharTokens != nullptr ? opts.SingleCharTokens : "");
  return parse(kit::ParseSets{&classes, opts.EscapeChar}, args...);
}

// Calls `parse(sets, args...)` with the sets of `opts`: a null record gives the default sets.
// `parse` captures nothing and `args` are passed on by value (pointers and views), so that
// nothing is built for the call before the record is looked at.
template <typename Parse, typename... Args>
auto WithSets(const KitParseOptions* opts, Parse parse, Args... args) {
  if (opts == nullptr) return parse(kDefaultSets, args...);
  return WithRecord(*opts, parse, args...);
}

std::span<const unsigned char> Bytes(const void* bytes, std::uint32_t count) {
  if (count == 0) return {};
  return {static_cast<const unsigned char*>(bytes), count};
}

}  // namespace

extern "C" {

char* KitParsePointPastWhiteSpace(const KitParseOptions* opts, const char* text) {
  const std::size_t skipped = WithSets(
      opts,
      [](const kit::ParseSets& sets, const char* line) {
        return kit::SkipWhiteSpaceToNul(sets, line);
      },
      text);
  return const_cast<char*>(text + skipped);
}

void KitParseRemoveTrailingWhiteSpc(const KitParseOptions* opts, char* text,
                                    const char* commentMarker) {
  WithSets(
      opts,
      [](const kit::ParseSets& sets, char* line, const char* marker) {
        kit::TrimInPlace(sets, line, marker);
      },
      text, commentMarker);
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
  const kit::Token result = WithSets(
      opts,
      [](const kit::ParseSets& sets, const char* line, std::size_t* at, std::span<char> out,
         std::size_t* size) { return kit::NextTokenToNul(sets, line, *at, out, *size); },
      *cursor, &pos, std::span<char>(token, static_cast<std::size_t>(tokenSize)), &length);
  *cursor += pos;
  return static_cast<int32_t>(result);
}

int32_t KitReplaceString(char* text, const char* search, const char* replacement) {
  const std::size_t count = kit::ReplaceInPlace(text, search, replacement);
  return static_cast<int32_t>(std::min<std::size_t>(count, INT32_MAX));
}

char* KitAddCommas(char* dest, const char* source) {
  kit::AddCommas(source, dest);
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

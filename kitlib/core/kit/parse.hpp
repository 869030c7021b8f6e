#pragma once
// Line parsing: white space, inline comments and tokens. The C routines of kitlib.h are thin
// wrappers over these; C++ callers may pass lines as string views and take tokens as strings.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kitlib.h"

namespace kit {

// The character sets that steer parsing. NUL is never a member of a set.
struct ParseSets {
  std::string_view whiteSpace = " \t\n\r";
  std::string_view singleChars = {};
  char escape = 0;

  // The sets of an options record; a null record gives the defaults, and so does a record
  // without a white-space set.
  static ParseSets From(const KitParseOptions* opts);

  bool IsWhite(char c) const { return c != '\0' && whiteSpace.find(c) != std::string_view::npos; }
  bool IsSingle(char c) const {
    return c != '\0' && singleChars.find(c) != std::string_view::npos;
  }
};

// The position of the first character at or after `from` that is not white space.
std::size_t SkipWhiteSpace(const ParseSets& sets, std::string_view text, std::size_t from = 0);

// The length that `text` keeps once it is cut at the first `commentMarker` (empty: no cut)
// and its trailing white space is dropped.
std::size_t TrimmedLength(const ParseSets& sets, std::string_view text,
                          std::string_view commentMarker = {});

// Takes the next token from `line` at `pos` into `token`, which holds at most
// token.size() - 1 characters and a NUL. Returns a KIT_TOKEN_ code; on success `pos` moves
// past the token and the white space behind it, and `length` is the token's length. On
// failure token[0] is NUL, `length` is 0 and `pos` does not move.
// REQUIRES: token.size() >= 1.
std::int32_t NextToken(const ParseSets& sets, std::string_view line, std::size_t& pos,
                       std::span<char> token, std::size_t& length);

// The same into a string: the token can never be too long for it.
std::int32_t NextToken(const ParseSets& sets, std::string_view line, std::size_t& pos,
                       std::string& token);

}  // namespace kit

// SPDX-License-Identifier: MIT
#pragma once
// Line parsing: white space, inline comments and tokens. C++ callers pass lines as string
// views and take tokens into a buffer of their own or into a string.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit {

// What NextToken found. Success is zero or positive, failure negative; the values are the
// ones the C interface has always returned.
enum class Token : std::int32_t {
  kPlain = 0,              // a plain (unquoted) word
  kQuoted = 1,             // a quoted text, quotes removed, escapes resolved
  kSingle = 2,             // a single-character token
  kNone = -1000,           // nothing but white space is left
  kTooLong = -1001,        // the token does not fit the buffer
  kBadEscape = -1002,      // a quoted text holds an escape that is not allowed
  kUnterminated = -1003,   // the line ends inside a quoted text
  kBadAfterQuote = -1004,  // the closing quote is followed by neither white space nor a
                           // single-character token
};

// The character sets that steer parsing. NUL is never a member of a set.
struct ParseSets {
  std::string_view whiteSpace = " \t\n\r";
  std::string_view singleChars = {};
  char escape = 0;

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
// token.size() - 1 characters and a NUL. Returns what it found; on success `pos` moves
// past the token and the white space behind it, and `length` is the token's length. On
// failure token[0] is NUL, `length` is 0 and `pos` does not move.
// REQUIRES: token.size() >= 1.
Token NextToken(const ParseSets& sets, std::string_view line, std::size_t& pos,
                       std::span<char> token, std::size_t& length);

// The same into a string: the token can never be too long for it. (Built into programs
// only: the shared library has no string forms.)
Token NextToken(const ParseSets& sets, std::string_view line, std::size_t& pos,
                       std::string& token);

}  // namespace kit

// SPDX-License-Identifier: MIT
#pragma once
// Line parsing: white space, inline comments and tokens. C++ callers pass lines as string
// views and take tokens into a buffer of their own or into a string.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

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

// The classes of every 8-bit character under a white-space set and a single-character set,
// looked up in one step. A character in both sets is white space first: it is skipped before
// a token, so it is never delivered as a single-character token. NUL is in no set; it has a
// class of its own, so that a reader of a NUL-terminated text finds a token's end and the
// text's end in the same look.
class CharClasses {
 public:
  constexpr CharClasses(std::string_view whiteSpace, std::string_view singleChars) {
    table_[0] = kNul;
    for (const char c : whiteSpace) Add(c, kWhite);
    for (const char c : singleChars) Add(c, kSingle);
  }

  constexpr bool IsWhite(char c) const { return (Of(c) & kWhite) != 0; }
  constexpr bool IsSingle(char c) const { return (Of(c) & kSingle) != 0; }
  // Whether `c` ends a plain token: white space or a single-character token.
  constexpr bool IsStop(char c) const { return (Of(c) & (kWhite | kSingle)) != 0; }
  // The same, or NUL.
  constexpr bool IsStopOrNul(char c) const { return Of(c) != 0; }

 private:
  static constexpr std::uint8_t kWhite = 1;
  static constexpr std::uint8_t kSingle = 2;
  static constexpr std::uint8_t kNul = 4;

  constexpr std::uint8_t Of(char c) const { return table_[static_cast<unsigned char>(c)]; }
  constexpr void Add(char c, std::uint8_t cls) {
    if (c != '\0') table_[static_cast<unsigned char>(c)] |= cls;
  }

  std::uint8_t table_[256] = {};
};

// The default white space: space, tab, line feed and carriage return. The programs' own
// tests of white space in a line are made from this set.
inline constexpr std::string_view kDefaultWhiteSpace = " \t\n\r";

namespace detail {
template <std::size_t... I>
constexpr bool IsOneOfDefaultWhiteSpace(char c, std::index_sequence<I...>) {
  return ((c == kDefaultWhiteSpace[I]) || ...);
}
}  // namespace detail

// Whether `c` is default white space, usable at compile time. One comparison with each of
// the set's characters, spelled out, which the compiler joins into one test as it would the
// hand-written comparisons (a loop over the set it keeps as a loop).
constexpr bool IsDefaultWhiteSpace(char c) {
  return detail::IsOneOfDefaultWhiteSpace(c, std::make_index_sequence<kDefaultWhiteSpace.size()>{});
}

// The default sets (the default white space, no single-character tokens), made when the
// library is compiled.
extern const CharClasses kDefaultClasses;

// The sets that steer parsing and the escape character (0: quoted texts have no escapes). The
// default value is the default sets without escapes.
struct ParseSets {
  const CharClasses* classes = &kDefaultClasses;
  char escape = 0;

  bool IsWhite(char c) const { return classes->IsWhite(c); }
  bool IsSingle(char c) const { return classes->IsSingle(c); }
  bool IsStop(char c) const { return classes->IsStop(c); }
  bool IsStopOrNul(char c) const { return classes->IsStopOrNul(c); }
};

// The position of the first character at or after `from` that is not white space.
std::size_t SkipWhiteSpace(const ParseSets& sets, std::string_view text, std::size_t from = 0);

// The length that `text` keeps once it is cut at the first `commentMarker` (empty: no cut)
// and its trailing white space is dropped.
std::size_t TrimmedLength(const ParseSets& sets, std::string_view text,
                          std::string_view commentMarker = {});

// Cuts the NUL-terminated `text` at its first `commentMarker` (null or empty: no cut), every
// byte from the cut up to the old NUL becoming NUL, and overwrites the white space at its new
// end with NUL. One pass looks for the marker's first character and the NUL together, so a
// line without a comment is read once.
void TrimInPlace(const ParseSets& sets, char* text, const char* commentMarker);

// Takes the next token from `line` at `pos` into `token`, which holds at most
// token.size() - 1 characters and a NUL. Returns what it found; on success `pos` moves
// past the token and the white space behind it, and `length` is the token's length. On
// failure token[0] is NUL, `length` is 0 and `pos` does not move.
// REQUIRES: token.size() >= 1.
Token NextToken(const ParseSets& sets, std::string_view line, std::size_t& pos,
                std::span<char> token, std::size_t& length);

// The same into a string: the token can never be too long for it. (Built into programs
// only: the shared library has no string forms.)
Token NextToken(const ParseSets& sets, std::string_view line, std::size_t& pos, std::string& token);

// The forms over a NUL-terminated text are in kit/token_reader.hpp.

}  // namespace kit

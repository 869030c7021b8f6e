// SPDX-License-Identifier: MIT
#include "kit/parse.hpp"

#include <algorithm>

namespace kit {

constexpr CharClasses kDefaultClasses{kDefaultWhiteSpace, {}};

std::size_t SkipWhiteSpace(const ParseSets& sets, std::string_view text, std::size_t from) {
  while (from < text.size() && sets.IsWhite(text[from])) ++from;
  return from;
}

std::size_t TrimmedLength(const ParseSets& sets, std::string_view text,
                          std::string_view commentMarker) {
  std::size_t length = text.size();
  if (!commentMarker.empty()) length = std::min(length, text.find(commentMarker));
  while (length > 0 && sets.IsWhite(text[length - 1])) --length;
  return length;
}

namespace {

// The character that an escape pair stands for, or -1 when the pair is not allowed.
int Unescape(char after, char escape) {
  if (after == escape) return static_cast<unsigned char>(escape);
  switch (after) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case '"': return '"';
    case '\'': return '\'';
    default: return -1;
  }
}

}  // namespace

Token NextToken(const ParseSets& sets, std::string_view line, std::size_t& pos,
                std::span<char> token, std::size_t& length) {
  length = 0;
  auto fail = [&](Token code) {
    if (!token.empty()) token[0] = '\0';
    return code;
  };
  const std::size_t start = SkipWhiteSpace(sets, line, pos);
  if (start >= line.size()) return fail(Token::kNone);
  const char first = line[start];

  if (sets.IsSingle(first)) {
    if (token.size() < 2) return fail(Token::kTooLong);
    token[0] = first;
    token[1] = '\0';
    length = 1;
    pos = SkipWhiteSpace(sets, line, start + 1);
    return Token::kSingle;
  }

  if (first == '"' || first == '\'') {
    std::size_t count = 0;
    bool pending = false;
    std::size_t i = start + 1;
    for (;; ++i) {
      if (i >= line.size()) return fail(Token::kUnterminated);
      char c = line[i];
      if (pending) {
        const int translated = Unescape(c, sets.escape);
        if (translated < 0) return fail(Token::kBadEscape);
        c = static_cast<char>(translated);
        pending = false;
      } else if (sets.escape != '\0' && c == sets.escape) {
        pending = true;
        continue;
      } else if (c == first) {
        break;
      }
      if (++count >= token.size()) return fail(Token::kTooLong);
      token[count - 1] = c;
    }
    const std::size_t after = i + 1;
    if (after < line.size() && !sets.IsStop(line[after])) {
      return fail(Token::kBadAfterQuote);
    }
    token[count] = '\0';
    length = count;
    pos = SkipWhiteSpace(sets, line, after);
    return Token::kQuoted;
  }

  std::size_t end = start;
  while (end < line.size() && !sets.IsStop(line[end])) ++end;
  const std::size_t size = end - start;
  if (size >= token.size()) return fail(Token::kTooLong);
  std::copy_n(line.begin() + static_cast<std::ptrdiff_t>(start), size, token.begin());
  token[size] = '\0';
  length = size;
  pos = SkipWhiteSpace(sets, line, end);
  return Token::kPlain;
}

}  // namespace kit

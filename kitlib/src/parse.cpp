// SPDX-License-Identifier: MIT
#include "kit/parse.hpp"

#include <algorithm>
#include <cstring>

#include "kit/token_reader.hpp"

namespace kit {

// Finds where the kept text of a line ends, and steps through its white space and tokens.
// TrimmedLength only measures a view, while TrimInPlace edits a NUL-terminated buffer.
// SkipWhiteSpace and NextToken wrap their view with reader::ViewText and leave the scanning to the
// reader functions.
constexpr CharClasses kDefaultClasses{kDefaultWhiteSpace, {}};

std::size_t TrimmedLength(const ParseSets& sets, std::string_view text,
                          std::string_view commentMarker) {
  std::size_t length = text.size();
  // A missing marker gives npos, the largest size_t, so the minimum keeps the full length.
  if (!commentMarker.empty()) length = std::min(length, text.find(commentMarker));
  while (length > 0 && sets.IsWhite(text[length - 1])) --length;
  return length;
}

void TrimInPlace(const ParseSets& sets, char* text, const char* commentMarker) {
  const char first = commentMarker != nullptr ? commentMarker[0] : '\0';
  char* end = nullptr;  // where the kept text ends
  if (first == '\0') {
    end = text + std::strlen(text);
  } else {
    // A failed match resumes one character on, so marker "aab" is still found in "aaab".
    for (char* at = text;; ++at) {
      at = ::strchrnul(at, first);
      if (*at == '\0') {
        end = at;
        break;
      }
      // A NUL in the text differs from every character of the marker, so this stops there.
      std::size_t k = 1;
      while (commentMarker[k] != '\0' && at[k] == commentMarker[k]) ++k;
      if (commentMarker[k] == '\0') {
        // The old end must be measured before the fill overwrites the text up to it with NULs.
        char* const old = at + k + std::strlen(at + k);
        std::fill(at, old, '\0');
        end = at;
        break;
      }
    }
  }
  while (end > text && sets.IsWhite(end[-1])) *--end = '\0';
}

std::size_t SkipWhiteSpace(const ParseSets& sets, std::string_view text, std::size_t from) {
  return reader::Skip(reader::ViewText(sets, text), from);
}

Token NextToken(const ParseSets& sets, std::string_view line, std::size_t& pos,
                std::span<char> token, std::size_t& length) {
  return reader::Next(sets, reader::ViewText(sets, line), pos, token, length);
}

}  // namespace kit

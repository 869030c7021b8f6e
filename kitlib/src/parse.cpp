// SPDX-License-Identifier: MIT
#include "kit/parse.hpp"

#include <algorithm>

#include "kit/token_reader.hpp"

namespace kit {

constexpr CharClasses kDefaultClasses{kDefaultWhiteSpace, {}};

std::size_t TrimmedLength(const ParseSets& sets, std::string_view text,
                          std::string_view commentMarker) {
  std::size_t length = text.size();
  if (!commentMarker.empty()) length = std::min(length, text.find(commentMarker));
  while (length > 0 && sets.IsWhite(text[length - 1])) --length;
  return length;
}

std::size_t SkipWhiteSpace(const ParseSets& sets, std::string_view text, std::size_t from) {
  return reader::Skip(reader::ViewText(sets, text), from);
}

Token NextToken(const ParseSets& sets, std::string_view line, std::size_t& pos,
                std::span<char> token, std::size_t& length) {
  return reader::Next(sets, reader::ViewText(sets, line), pos, token, length);
}

}  // namespace kit

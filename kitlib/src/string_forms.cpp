// SPDX-License-Identifier: MIT
// The std::string forms of the core routines, for the C++ programs that build KITLIB in.
// They allocate through the C++ library and may throw std::bad_alloc, so they stay out of the
// shared library, which needs nothing beyond libc.
#include <algorithm>
#include <string>

#include "kit/commas.hpp"
#include "kit/parse.hpp"
#include "kit/replace.hpp"

namespace kit {

std::string AddCommas(std::string_view digits) {
  std::string grouped(GroupedLength(digits.size()), '\0');
  AddCommas(digits, grouped.data());  // writes the NUL into the string's own terminator
  return grouped;
}

Token NextToken(const ParseSets& sets, std::string_view line, std::size_t& pos,
                std::string& token) {
  token.resize(line.size() - std::min(pos, line.size()) + 1);
  std::size_t length = 0;
  const Token result = NextToken(sets, line, pos, token, length);
  token.resize(length);
  return result;
}

std::size_t ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t count = CountOccurrences(text, from);
  if (count == 0) return 0;
  std::string result(ReplacedLength(text.size(), count, from.size(), to.size()), '\0');
  ReplaceInto(text, from, to, count, result.data());
  text.swap(result);
  return count;
}

}  // namespace kit

// SPDX-License-Identifier: MIT
#pragma once
// White space as the parsing routines know it: space, tab, newline, carriage return.
#include <string_view>

namespace texweave {

inline bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether `line` holds nothing but white space.
inline bool IsBlank(std::string_view line) {
  for (const char c : line) {
    if (!IsWhite(c)) return false;
  }
  return true;
}

}  // namespace texweave

// SPDX-License-Identifier: MIT
#pragma once
// Plain reference implementations that the fuzz targets compare the real routines with.
#include <string>

namespace fuzzing {

// Every occurrence of `from` replaced, left to right, never overlapping, inserted text never
// searched again; the count. An empty `from` replaces nothing.
inline int ReferenceReplace(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return 0;
  std::string out;
  int count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
      ++count;
    } else {
      out += text[i++];
    }
  }
  text = out;
  return count;
}

}  // namespace fuzzing

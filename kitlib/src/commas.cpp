// SPDX-License-Identifier: MIT
#include "kit/commas.hpp"

namespace kit {

// Copies the digits left to right, adding a comma whenever a nonzero multiple of three remains:
// "1234567" gets them after 1 and 4.
std::size_t AddCommas(std::string_view digits, char* dest) {
  char* out = dest;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    *out++ = digits[i];
    const std::size_t toCome = digits.size() - 1 - i;
    if (toCome != 0 && toCome % 3 == 0) *out++ = ',';
  }
  *out = '\0';
  return static_cast<std::size_t>(out - dest);
}

}  // namespace kit

// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// The length of `digits` once grouped: a comma between each group of three from the right.
constexpr std::size_t GroupedLength(std::size_t digits) {
  return digits == 0 ? 0 : digits + (digits - 1) / 3;
}

// Writes the grouped digits and a NUL to `dest` and returns their length.
// REQUIRES: `dest` holds GroupedLength(digits.size()) + 1 bytes.
std::size_t AddCommas(std::string_view digits, char* dest);

// The same as a string. (Built into programs only: the shared library has no string forms.)
std::string AddCommas(std::string_view digits);

}  // namespace kit

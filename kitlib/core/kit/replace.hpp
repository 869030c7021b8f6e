// SPDX-License-Identifier: MIT
#pragma once
// String replacement: every occurrence, left to right, never overlapping, inserted text never
// searched again.
#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// The number of occurrences that a replacement of `from` replaces. An empty `from` has none.
std::size_t CountOccurrences(std::string_view text, std::string_view from);

// The size of the scratch block that ReplaceInPlace obtains for a text of `textLength`
// characters whose result has `resultLength`: ten times the text (with its NUL) when the
// replacement is longer than the search text, once the text otherwise, never below 10000
// bytes, and never too small for the result.
std::size_t ScratchSize(std::size_t textLength, std::size_t fromLength, std::size_t toLength,
                        std::size_t resultLength);

// Replaces in the NUL-terminated `text` and returns the count. The result is built in a
// scratch block of ScratchSize bytes, obtained from Allocate under the tag KITSTR01 for every
// call (so running out of memory ends the program even when nothing would be replaced), and
// then copied back.
// REQUIRES: `text` has room for the result.
std::size_t ReplaceInPlace(char* text, std::string_view from, std::string_view to);

// Replaces in `text` and returns the count. An empty `from` replaces nothing.
// Allocates only when there is something to replace. (Built into programs only: the shared
// library has no string forms.)
std::size_t ReplaceAll(std::string& text, std::string_view from, std::string_view to);

}  // namespace kit

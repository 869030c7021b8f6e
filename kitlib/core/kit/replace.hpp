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

// The length of `text` once its `count` occurrences of `from` are replaced by `to`.
constexpr std::size_t ReplacedLength(std::size_t textLength, std::size_t count,
                                     std::size_t fromLength, std::size_t toLength) {
  return textLength + count * toLength - count * fromLength;
}

// The replacement rule itself: writes `text` with its first `count` occurrences of `from`
// replaced by `to` to `out`, which has room for the ReplacedLength characters (no NUL is
// written). `count` is at most CountOccurrences(text, from).
void ReplaceInto(std::string_view text, std::string_view from, std::string_view to,
                 std::size_t count, char* out);

// The size of the scratch block that ReplaceInPlace obtains for a text of `textLength`
// characters whose result has `resultLength`: ten times the text (with its NUL) when the
// replacement is longer than the search text, once the text otherwise, never below 10000
// bytes, and never too small for the result.
std::size_t ScratchSize(std::size_t textLength, std::size_t fromLength, std::size_t toLength,
                        std::size_t resultLength);

// Replaces in the NUL-terminated `text` and returns the count (`from` and `to` are
// NUL-terminated too). A call that finds an occurrence builds the result in a scratch block
// of ScratchSize bytes, obtained from Allocate under the tag KITSTR01 and line 55 (so running
// out of memory ends the program), and copies it back; a call that finds none ends at its
// first search, without a block, and leaves `text` as it is.
// REQUIRES: `text` has room for the result.
std::size_t ReplaceInPlace(char* text, const char* from, const char* to);

// Replaces in `text` and returns the count, by the same rule. An empty `from` replaces
// nothing. Allocates only when there is something to replace. (Built into programs only: the
// shared library has no string forms.)
std::size_t ReplaceAll(std::string& text, std::string_view from, std::string_view to);

}  // namespace kit

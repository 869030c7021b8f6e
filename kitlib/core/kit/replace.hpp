#pragma once
// String replacement: every occurrence, left to right, never overlapping, inserted text never
// searched again.
#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// Replaces in `text` and returns the count. An empty `from` replaces nothing.
// Allocates only when there is something to replace.
std::size_t ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// The number of occurrences that ReplaceAll would replace.
std::size_t CountOccurrences(std::string_view text, std::string_view from);

}  // namespace kit

#pragma once
// The directives that a line of the input may begin with.
#include <cstdint>
#include <string_view>

#include "run_state.hpp"

namespace texweave {

// `text` is the line from its first character that is not white space. When it begins with a
// directive word, carries the directive out and returns true: the line is consumed.
bool CarryOutDirective(std::string_view text, const char* inFileName, std::int64_t lineNumber,
                       RunState& state);

}  // namespace texweave

// SPDX-License-Identifier: MIT
#pragma once
// The directives that a line of the input may begin with, and the in-line definitions that
// one of them makes.
#include <cstdint>
#include <string_view>

#include "change_list.hpp"
#include "counters.hpp"
#include "options.hpp"

namespace texweave {

// `text` is the line from its first character that is not white space. When it begins with a
// directive word, carries the directive out and returns true: the line is consumed. What an
// in-line definition did to the list is left in `defined`, for the caller to pass on.
bool CarryOutDirective(std::string_view text, const char* inFileName, std::int64_t lineNumber,
                       Options& options, Counters& counters, ChangeList& changes,
                       ListChange& defined);

// Carries out an in-line definition: `directive` is the input line from its keyword on.
// A faulty one is reported and dropped. Returns what it did to the list.
ListChange DefineInLine(std::string_view directive, const char* inFileName, std::int64_t lineNumber,
                        ChangeList& changes);

}  // namespace texweave

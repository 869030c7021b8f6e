#pragma once
// The changes file and the in-line definitions of the input, both filling the change list.
#include <cstdint>
#include <string_view>

#include "change_list.hpp"

namespace texweave {

// Loads the definitions of the file at `path`. Returns 0, or the exit code (251, 252, 253)
// after printing the message; the first faulty line ends the loading.
int LoadChangesFile(const char* path, ChangeList& list);

// Carries out an in-line definition: `directive` is the input line from its keyword on.
// A faulty one is reported and dropped.
void DefineInLine(std::string_view directive, const char* inFileName, std::int64_t lineNumber,
                  ChangeList& list);

}  // namespace texweave

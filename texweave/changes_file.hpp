// SPDX-License-Identifier: MIT
#pragma once
// The changes file: the definitions that fill the change list before the input is read.
#include "change_list.hpp"
#include "line_reader.hpp"

namespace texweave {

// Loads the definitions that `reader` reads from the changes file `path` (the name shown in
// messages). Returns tool::kGoOn, or the exit code (251, 252) after printing the message; the
// first faulty line ends the loading.
int LoadChangesFile(LineReader& reader, const char* path, ChangeList& list);

// Ends the run when the changes file `path` has defined nothing. Returns tool::kGoOn, or the
// exit code after the message.
int CheckDefinitions(const char* path, const ChangeList& list);

}  // namespace texweave

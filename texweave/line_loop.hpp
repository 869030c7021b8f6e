// SPDX-License-Identifier: MIT
#pragma once
// The copy of the input file to the output file, line by line, and the summary at its end.
#include <cstdio>

#include "change_list.hpp"
#include "command_line.hpp"
#include "date_texts.hpp"
#include "line_reader.hpp"
#include "line_writer.hpp"
#include "options.hpp"

namespace texweave {

// Whether `path` names the regular file that `in` reads: opening it for writing would empty
// the input before a line of it is read.
bool IsTheInputFile(std::FILE* in, const char* path);

// Reads every line of the input through `reader`, carries out its directives, changes the
// other lines and writes them through `writer`, prints the summary and closes `writer`.
// `files` names the files in messages. Returns the exit code.
int CopyText(const FileNames& files, Options& options, ChangeList& changes, const DateTexts& dates,
             LineReader& reader, LineWriter& writer);

}  // namespace texweave

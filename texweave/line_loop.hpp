// SPDX-License-Identifier: MIT
#pragma once
// The line loop: every line of the input read, carried out as a directive or changed, left
// out by blank-line removal or written.
#include <cstdint>

#include "change_list.hpp"
#include "command_line.hpp"
#include "date_texts.hpp"
#include "line_reader.hpp"
#include "line_writer.hpp"
#include "options.hpp"

namespace texweave {

struct LineCounts {
  std::int64_t read = 0;       // every line read, directives included
  std::int64_t processed = 0;  // lines handed to change application
};

// Reads every line of the input through `reader`, carries out its directives, changes the
// other lines and writes them through `writer`, which it flushes; `counts` counts the lines.
// `files` names the files in messages. Returns kExitSuccess, or the exit code after the
// message.
int RunLines(const FileNames& files, Options& options, ChangeList& changes, const DateTexts& dates,
             LineReader& reader, LineWriter& writer, LineCounts& counts);

}  // namespace texweave

// SPDX-License-Identifier: MIT
#pragma once
// What a line of the input file is, and the fields of a data line, by KITLIB's parsing
// routines with their default sets (no options record): the comment cut at ";;" and the
// white space at the line's end go first, then the white space at its start.
#include "expand.hpp"
#include "input_reader.hpp"

namespace digestor {

enum class LineKind {
  kSkipped,  // nothing, or a ";" line
  kCopy,     // "~" and the text to print
  kData,     // the fields of a data line
  kTooLong,  // a copy or data line over kMaxLine characters
};

// Cuts the text of `line` at its first ";;" (also inside quotes) and removes the white
// space at its end (KitParseRemoveTrailingWhiteSpc), sets `first` past the white space at its
// start (KitParsePointPastWhiteSpace) and `end` on its new NUL, and says what the line is.
// The reader's text may hold only the start of the line: a copy or data line whose text, cut
// and stripped, is over kMaxLine characters is kTooLong; a comment or blank line is skipped
// at any length.
LineKind ClassifyInputLine(const InputLine& line, char*& first, char*& end);

// Reads the five fields of a data line from `first` on (at most 1000 characters) into
// data.fields and data.fieldLengths, with KitParseGetNextToken into buffers of kLineSize
// bytes, the cursor moving on. A missing field is empty; a field that cannot be read is
// empty, and so is every later one, as the cursor does not move past it.
void ReadFields(char* first, DataLine& data);

}  // namespace digestor

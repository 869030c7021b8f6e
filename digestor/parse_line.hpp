// SPDX-License-Identifier: MIT
#pragma once
// The reading of one line of the input file, with the parsing rules of KITLIB's line
// routines and their default sets (white space is space, tab, line feed and carriage return;
// no single-character tokens, no escapes), done here in one pass: template mode reads every
// line this way, and the general routines, which take their sets from an options record on
// every call, cost more than the rest of a line's work.
#include "expand.hpp"
#include "input_reader.hpp"

namespace digestor {

enum class LineKind {
  kSkipped,  // nothing, or a ";" line
  kCopy,     // "~" and the text to print
  kData,     // the fields of a data line
  kTooLong,  // a copy or data line over kMaxLine characters
};

// Cuts `line` at its first ";;" (also inside quotes) and ends it before the white space at
// its end, as KitParseRemoveTrailingWhiteSpc does; sets `first` past the white space at its
// start, as KitParsePointPastWhiteSpace does, and `end` on the line's new NUL.
LineKind ClassifyLine(char* line, char*& first, char*& end);

// ClassifyLine for a line of the input reader, whose text may hold only the start of the
// line: a copy or data line whose text, cut and stripped, is over kMaxLine characters is
// kTooLong; a comment or blank line is skipped at any length.
LineKind ClassifyInputLine(const InputLine& line, char*& first, char*& end);

// Reads the five fields of the text from `first` to `end` (at most 1000 characters) into
// data.fields and data.fieldLengths, as five calls of KitParseGetNextToken would, each into a
// buffer of kLineSize bytes with the cursor moving on: a field is a word, or a text in double
// quotes or apostrophes closed by the same quote and followed by white space or the end. A
// missing field is empty; a field that cannot be read is empty, and so is every later one,
// as the cursor does not move past it.
void ReadFields(const char* first, const char* end, DataLine& data);

}  // namespace digestor

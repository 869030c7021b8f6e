// SPDX-License-Identifier: MIT
#pragma once
// Reads template mode's input file one whole line at a time, however long the line is. What
// template mode handles of a line is its text up to the first NUL and the first ";;", and
// that must fit 1000 characters once the white space at its end is gone; so of a longer line
// the reader keeps only what can decide how the line is handled, and reads the rest through
// to the line end.
#include <cstddef>
#include <cstdio>

#include "limits.hpp"
#include "tool/block_size.hpp"

namespace digestor {

struct InputLine {
  // The line without its line end, NUL-terminated and writable; where the line is longer
  // than kMaxLine + 1 characters, its first kMaxLine + 1 at most, cut at the first ";;" or
  // NUL.
  char* text = nullptr;
  // For such a line: the first character that is not white space behind the kMaxLine + 1
  // characters kept in `text` and before the cut (NUL where there is none). Another
  // character there makes the handled text longer than kMaxLine, unless the line is a
  // comment line.
  char beyond = '\0';
};

class InputReader {
 public:
  explicit InputReader(std::FILE* file);

  // The next line; false at the end of the file or on a read error. A line that a read
  // error cuts short is not given. `line` stays valid until the next call.
  bool Next(InputLine& line);
  bool Failed() const { return block_.Failed(); }

 private:
  // The kept part of a line of more than kMaxLine + 1 characters, read through to its end.
  bool NextLong(InputLine& line);

  static constexpr std::size_t kKeep = kMaxLine + 1;  // one more than fits: "too long"
  // The largest block. The first holds the whole file where the file is smaller and tells
  // its size, but never less than a line's kept part and the character behind it, which
  // decide how the line is handled.
  static constexpr std::size_t kBlockSize = 1 << 16;
  static constexpr std::size_t kLeastBlock = kKeep + 1;

  tool::ReadBlock block_;  // with a byte behind it for a NUL
  char long_[kKeep + 1];   // the kept part of a long line and its NUL
};

}  // namespace digestor

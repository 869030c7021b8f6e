// SPDX-License-Identifier: MIT
#pragma once
// Reads a text file line by line, every line whole, whatever its length. Every byte is kept,
// NUL bytes included.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/line_output.hpp"
#include "tool/block_size.hpp"

namespace texweave {

class LineReader {
 public:
  // The largest read block, and the least that a small file is given.
  static constexpr std::size_t kBlockSize = 1 << 17;
  static constexpr std::size_t kLeastBlock = 1 << 12;

  // `blockSize` is the largest read block. The first block holds the whole file where the
  // file is smaller and tells its size, and grows, up to `blockSize`, when the file turns out
  // to hold more; lines longer than `blockSize` are gathered in a buffer of their own, which
  // grows with the longest line.
  explicit LineReader(std::FILE* file, std::size_t blockSize = kBlockSize);

  // The next line, its newline included, into `line`; false at the end of the file or on a
  // read error.
  bool Next(std::string& line);
  // The next line, its newline included, valid until the next call, with kCopyBlock bytes
  // readable behind it; false at the end of the file or on a read error. The last line of a
  // file that does not end with a newline comes without one.
  bool Next(std::string_view& line) {
    // The common case: a whole line in the block.
    const char* const start = block_.Data() + block_.Begin();
    if (const void* const newline = std::memchr(start, '\n', block_.End() - block_.Begin())) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      line = std::string_view(start, length);
      block_.Take(length);
      return true;
    }
    return NextOnward(line);
  }
  // The next run of whole lines in the block, at most `most` bytes, each a plain line (it ends
  // with its newline, no white space before that, and its first byte that is not white space
  // is neither "<" nor "$") or a bare newline, into `run`, with `lines` its count; valid until
  // the next call, with kCopyBlock bytes readable behind it. False, taking nothing, where the
  // next line is none of these or is not whole in the block within `most` bytes.
  bool NextRun(std::string_view& run, std::size_t& lines, std::size_t most);
  bool Failed() const { return block_.Failed(); }

 private:
  // Next, where the block holds no newline after the bytes not yet taken.
  bool NextOnward(std::string_view& line);
  // Next, for a line that fills the largest block and runs on past it.
  bool NextLong(std::string_view& line);

  std::size_t blockSize_;  // the largest block
  // With kCopyBlock bytes of room behind it, set bytes, as the block copies and scans read
  // them.
  tool::ReadBlock block_;
  std::string long_;  // a line longer than the block, and kCopyBlock bytes of room behind it
};

}  // namespace texweave

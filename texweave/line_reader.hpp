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
    const char* const start = block_.Data() + begin_;
    if (const void* const newline = std::memchr(start, '\n', end_ - begin_)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      line = std::string_view(start, length);
      begin_ += length;
      return true;
    }
    return NextOnward(line);
  }
  bool Failed() const { return failed_; }

 private:
  // Next, where the block holds no newline after the bytes not yet taken.
  bool NextOnward(std::string_view& line);
  // Next, for a line that fills the largest block and runs on past it.
  bool NextLong(std::string_view& line);
  // Moves the bytes not yet taken to the front of the block, in a larger block when the last
  // read filled the one there is, and reads more behind them; false at the end of the file
  // or on a read error.
  bool Refill();

  std::FILE* file_;
  std::size_t blockSize_;  // the largest block
  tool::ReadBlock block_;  // with kCopyBlock bytes of room behind it
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string long_;  // a line longer than the block, and kCopyBlock bytes of room behind it
  bool atEnd_ = false;
  bool failed_ = false;
};

}  // namespace texweave

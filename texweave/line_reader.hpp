// SPDX-License-Identifier: MIT
#pragma once
// Reads a text file line by line in pieces of at most 1000 characters, the newline counted
// in the 1000: a longer line comes as several pieces, each handled as a line of its own.
// Every byte is kept, NUL bytes included.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "block_copy.hpp"

namespace texweave {

inline constexpr std::size_t kMaxPiece = 1000;

class LineReader {
 public:
  explicit LineReader(std::FILE* file);

  // The next piece into `piece`; false at the end of the file or on a read error.
  bool Next(std::string& piece);
  // The next piece as it stands in the reader's block, valid until the next call, with
  // kCopyBlock bytes readable behind it; false at the end of the file or on a read error.
  bool Next(std::string_view& piece) {
    // The common case: a whole line in the block.
    const char* const start = buffer_.get() + begin_;
    const std::size_t take = std::min(end_ - begin_, kMaxPiece);
    if (const void* const newline = std::memchr(start, '\n', take)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      piece = std::string_view(start, length);
      begin_ += length;
      return true;
    }
    return NextOnward(piece);
  }
  bool Failed() const { return failed_; }

 private:
  // Next, where the block holds no newline within the piece.
  bool NextOnward(std::string_view& piece);
  // Moves the bytes not yet taken to the front of the block and reads more behind them;
  // false at the end of the file or on a read error.
  bool Refill();

  static constexpr std::size_t kBufferSize = 1 << 17;
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};

}  // namespace texweave

#pragma once
// Reads a text file line by line in pieces of at most 1000 characters, the newline counted
// in the 1000: a longer line comes as several pieces, each handled as a line of its own.
// Every byte is kept, NUL bytes included.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace texweave {

inline constexpr std::size_t kMaxPiece = 1000;

class LineReader {
 public:
  explicit LineReader(std::FILE* file);

  // The next piece into `piece`; false at the end of the file or on a read error.
  bool Next(std::string& piece);
  bool Failed() const { return failed_; }

 private:
  bool Fill();

  static constexpr std::size_t kBufferSize = 1 << 16;
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};

}  // namespace texweave

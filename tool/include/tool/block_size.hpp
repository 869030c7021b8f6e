// SPDX-License-Identifier: MIT
#pragma once
// How large a buffer a file that is read in blocks needs: a small file is read whole into a
// block of its own size, so that a short run neither asks for nor touches more memory than
// its file fills; a large one, or one whose size the file system cannot tell (a pipe, a
// terminal, a device), gets the largest block.
#include <cstddef>
#include <cstdio>
#include <memory>

namespace tool {

// The block for reading `file` from its start: room for all of it and one byte more, so
// that the first read already meets its end, but no less than `least` and no more than
// `most`; `most` where the size is unknown. The size is a hint: a file may grow while it is
// read, and some (those of /proc) show 0 whatever they hold, so a reader grows its block
// when a read fills it. REQUIRES: least <= most.
std::size_t BlockSizeFor(std::FILE* file, std::size_t least, std::size_t most);

// The next block size for a reader whose block of `size` bytes a read has filled: twice as
// much, up to `most`.
inline std::size_t GrownBlockSize(std::size_t size, std::size_t most) {
  return size >= most / 2 ? most : 2 * size;
}

// The block a file is read into, and how far its reader has taken it: first as large as
// BlockSizeFor tells, then grown up to `most` whenever a read fills it. The block is the
// file's only buffer: the stream is made unbuffered. `room` bytes behind the data are the
// reader's, for looks past its data; every refill sets them to zero.
class ReadBlock {
 public:
  ReadBlock(std::FILE* file, std::size_t least, std::size_t most, std::size_t room);

  char* Data() const { return buffer_.get(); }
  // The bytes read and not yet taken lie in Data() from Begin() up to End().
  std::size_t Begin() const { return begin_; }
  std::size_t End() const { return end_; }
  // Takes the next `count` bytes: a refill keeps them no longer. REQUIRES: count <= End() -
  // Begin().
  void Take(std::size_t count) { begin_ += count; }
  // Moves the bytes not yet taken to the front, into a larger block when the last read
  // filled this one, and reads what fits behind them; false, with nothing read, at the end
  // of the file or on a read error (Failed tells which), and at every refill after that.
  bool Refill();
  bool Failed() const { return failed_; }

 private:
  std::FILE* file_;
  std::size_t most_;
  std::size_t room_;
  std::size_t size_;  // the block there is
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool filled_ = false;  // the last read filled all the space it was given
  bool atEnd_ = false;
  bool failed_ = false;
};

}  // namespace tool

// SPDX-License-Identifier: MIT
#include "tool/block_size.hpp"

#include <sys/stat.h>

#include <cstring>
#include <utility>

namespace tool {

std::size_t BlockSizeFor(std::FILE* file, std::size_t least, std::size_t most) {
  struct stat status {};
  const int fd = fileno(file);
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
    return most;
  }
  const auto size = static_cast<unsigned long long>(status.st_size);
  // Also keeps the sum below in range: past this point size is at most `most` - 1, so size + 1
  // neither wraps nor exceeds `most`.
  if (size >= most) return most;
  const std::size_t block = static_cast<std::size_t>(size) + 1;
  return block < least ? least : block;
}

// `size_` must stay declared before `buffer_`, whose allocation reads it.
ReadBlock::ReadBlock(std::FILE* file, std::size_t least, std::size_t most, std::size_t room)
    : file_(file),
      most_(most),
      room_(room),
      size_(BlockSizeFor(file, least, most)),
      buffer_(std::make_unique_for_overwrite<char[]>(size_ + room)) {
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the block is the buffer; stdio need not add one
}

bool ReadBlock::Refill() {
  if (atEnd_) return false;
  const std::size_t kept = end_ - begin_;
  if (filled_ && size_ < most_) {
    // The file holds more than its size told, or than it held when it was opened.
    const std::size_t size = GrownBlockSize(size_, most_);
    auto grown = std::make_unique_for_overwrite<char[]>(size + room_);
    if (kept != 0) std::memcpy(grown.get(), buffer_.get() + begin_, kept);
    buffer_ = std::move(grown);
    size_ = size;
  } else if (kept != 0 && begin_ != 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
  }
  // Zero when nothing was taken from a full block already at `most_`; fread then returns 0, which
  // counts as the end of the file.
  const std::size_t space = size_ - kept;
  const std::size_t got = std::fread(buffer_.get() + kept, 1, space, file_);
  // A 10-byte file in an 11-byte block reads 10 of 11, so the block does not grow.
  filled_ = got == space;
  begin_ = 0;
  end_ = kept + got;
  std::memset(buffer_.get() + end_, 0, room_);
  // A short read still succeeds; the end or error shows at the next refill that gets nothing, and
  // kept bytes stay readable even then.
  if (got != 0) return true;
  atEnd_ = true;
  failed_ = std::ferror(file_) != 0;
  return false;
}

}  // namespace tool

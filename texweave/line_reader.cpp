// SPDX-License-Identifier: MIT
#include "line_reader.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "tool/block_size.hpp"

namespace texweave {

LineReader::LineReader(std::FILE* file, std::size_t blockSize)
    : file_(file),
      blockSize_(blockSize),
      size_(tool::BlockSizeFor(file, std::min(kLeastBlock, blockSize), blockSize)),
      // Not cleared: a block is read before its bytes are looked at.
      buffer_(std::make_unique_for_overwrite<char[]>(size_ + kCopyBlock)) {
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the block is the buffer; stdio need not add one
}

bool LineReader::Refill() {
  if (atEnd_) return false;
  const std::size_t kept = end_ - begin_;
  if (filled_ && size_ < blockSize_) {
    // The file holds more than its size told, or than it held when it was opened.
    const std::size_t size = tool::GrownBlockSize(size_, blockSize_);
    auto grown = std::make_unique_for_overwrite<char[]>(size + kCopyBlock);
    if (kept != 0) std::memcpy(grown.get(), buffer_.get() + begin_, kept);
    buffer_ = std::move(grown);
    size_ = size;
  } else if (kept != 0 && begin_ != 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
  }
  begin_ = 0;
  end_ = kept;
  const std::size_t room = size_ - end_;
  const std::size_t got = std::fread(buffer_.get() + end_, 1, room, file_);
  filled_ = got == room;
  end_ += got;
  // The room behind the last line holds set bytes, as the block copies and scans read it.
  std::memset(buffer_.get() + end_, 0, kCopyBlock);
  if (got != 0) return true;
  atEnd_ = true;
  failed_ = std::ferror(file_) != 0;
  return false;
}

bool LineReader::NextOnward(std::string_view& line) {
  for (;;) {
    const std::size_t searched = end_ - begin_;  // the bytes known to hold no newline
    // A line that fills a smaller block grows it at the refill: the read filled it.
    if (searched == blockSize_) return NextLong(line);
    if (!Refill()) {
      // The last line of a file that does not end with a newline; nothing after a failure.
      if (failed_ || end_ == begin_) return false;
      line = std::string_view(buffer_.get() + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
    const char* const start = buffer_.get() + begin_;
    if (const void* const newline = std::memchr(start + searched, '\n', end_ - begin_ - searched)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      line = std::string_view(start, length);
      begin_ += length;
      return true;
    }
  }
}

bool LineReader::NextLong(std::string_view& line) {
  long_.assign(buffer_.get() + begin_, end_ - begin_);
  begin_ = end_ = 0;
  for (;;) {
    if (!Refill()) {
      if (failed_) return false;
      break;  // the file ends without a newline
    }
    if (const void* const newline = std::memchr(buffer_.get(), '\n', end_)) {
      begin_ = static_cast<std::size_t>(static_cast<const char*>(newline) - buffer_.get()) + 1;
      long_.append(buffer_.get(), begin_);
      break;
    }
    long_.append(buffer_.get(), end_);
    end_ = 0;
  }
  const std::size_t length = long_.size();
  long_.append(kCopyBlock, '\0');
  line = std::string_view(long_.data(), length);
  return true;
}

bool LineReader::Next(std::string& line) {
  std::string_view view;
  if (!Next(view)) {
    line.clear();
    return false;
  }
  line.assign(view);
  return true;
}

}  // namespace texweave

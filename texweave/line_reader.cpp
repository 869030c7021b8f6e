// SPDX-License-Identifier: MIT
#include "line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace texweave {

LineReader::LineReader(std::FILE* file)
    : file_(file), buffer_(std::make_unique<char[]>(kBufferSize + kCopyBlock)) {
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the block is the buffer; stdio need not add one
}

bool LineReader::Refill() {
  if (atEnd_) return false;
  const std::size_t kept = end_ - begin_;
  if (kept != 0 && begin_ != 0) std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  const std::size_t got = std::fread(buffer_.get() + end_, 1, kBufferSize - end_, file_);
  end_ += got;
  if (got != 0) return true;
  atEnd_ = true;
  failed_ = std::ferror(file_) != 0;
  return false;
}

bool LineReader::NextOnward(std::string_view& piece) {
  for (;;) {
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    const std::size_t take = std::min(available, kMaxPiece);
    std::size_t length = 0;
    if (const void* newline = std::memchr(start, '\n', take)) {
      length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
    } else if (take == kMaxPiece) {
      length = kMaxPiece;
    } else if (!Refill()) {
      // The last piece of a file that does not end with a newline; nothing after a failure.
      if (failed_ || available == 0) return false;
      length = available;
      start = buffer_.get() + begin_;
    } else {
      continue;  // the piece ran on past the block, which now holds more
    }
    piece = std::string_view(start, length);
    begin_ += length;
    return true;
  }
}

bool LineReader::Next(std::string& piece) {
  std::string_view view;
  if (!Next(view)) {
    piece.clear();
    return false;
  }
  piece.assign(view);
  return true;
}

}  // namespace texweave

// SPDX-License-Identifier: MIT
#include "line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace texweave {

LineReader::LineReader(std::FILE* file, std::size_t blockSize)
    : file_(file),
      blockSize_(blockSize),
      block_(file, std::min(kLeastBlock, blockSize), blockSize, kCopyBlock) {
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the block is the buffer; stdio need not add one
}

bool LineReader::Refill() {
  if (atEnd_) return false;
  const std::size_t kept = end_ - begin_;
  const std::size_t got = block_.Refill(begin_, kept);
  begin_ = 0;
  end_ = kept + got;
  // The room behind the last line holds set bytes, as the block copies and scans read it.
  std::memset(block_.Data() + end_, 0, kCopyBlock);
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
      line = std::string_view(block_.Data() + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
    const char* const start = block_.Data() + begin_;
    if (const void* const newline = std::memchr(start + searched, '\n', end_ - begin_ - searched)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      line = std::string_view(start, length);
      begin_ += length;
      return true;
    }
  }
}

bool LineReader::NextLong(std::string_view& line) {
  long_.assign(block_.Data() + begin_, end_ - begin_);
  begin_ = end_ = 0;
  for (;;) {
    if (!Refill()) {
      if (failed_) return false;
      break;  // the file ends without a newline
    }
    if (const void* const newline = std::memchr(block_.Data(), '\n', end_)) {
      begin_ = static_cast<std::size_t>(static_cast<const char*>(newline) - block_.Data()) + 1;
      long_.append(block_.Data(), begin_);
      break;
    }
    long_.append(block_.Data(), end_);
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

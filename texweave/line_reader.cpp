// SPDX-License-Identifier: MIT
#include "line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace texweave {

LineReader::LineReader(std::FILE* file, std::size_t blockSize)
    : blockSize_(blockSize),
      block_(file, std::min(kLeastBlock, blockSize), blockSize, kCopyBlock) {}

bool LineReader::NextOnward(std::string_view& line) {
  for (;;) {
    // The bytes known to hold no newline.
    const std::size_t searched = block_.End() - block_.Begin();
    // A line that fills a smaller block grows it at the refill: the read filled it.
    if (searched == blockSize_) return NextLong(line);
    if (!block_.Refill()) {
      // The last line of a file that does not end with a newline; nothing after a failure.
      if (block_.Failed() || block_.End() == block_.Begin()) return false;
      line = std::string_view(block_.Data() + block_.Begin(), block_.End() - block_.Begin());
      block_.Take(block_.End() - block_.Begin());
      return true;
    }
    const char* const start = block_.Data();
    if (const void* const newline = std::memchr(start + searched, '\n', block_.End() - searched)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      line = std::string_view(start, length);
      block_.Take(length);
      return true;
    }
  }
}

bool LineReader::NextLong(std::string_view& line) {
  long_.assign(block_.Data() + block_.Begin(), block_.End() - block_.Begin());
  block_.Take(block_.End() - block_.Begin());
  for (;;) {
    if (!block_.Refill()) {
      if (block_.Failed()) return false;
      break;  // the file ends without a newline
    }
    if (const void* const newline = std::memchr(block_.Data(), '\n', block_.End())) {
      const auto length =
          static_cast<std::size_t>(static_cast<const char*>(newline) - block_.Data()) + 1;
      long_.append(block_.Data(), length);
      block_.Take(length);
      break;
    }
    long_.append(block_.Data(), block_.End());
    block_.Take(block_.End());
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

// SPDX-License-Identifier: MIT
#include "line_writer.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "tool/block_size.hpp"

namespace texweave {

LineWriter::LineWriter(std::FILE* file, std::size_t size)
    : file_(file),
      size_(std::clamp(size, kLeastBuffer, kBufferSize)),
      // Not cleared: only the bytes written into it are handed on.
      buffer_(std::make_unique_for_overwrite<char[]>(size_ + kCopyBlock)) {
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the writer buffers; stdio need not do it twice
}

bool LineWriter::Flush() {
  if (used_ != 0 && !failed_) failed_ = std::fwrite(buffer_.get(), 1, used_, file_) != used_;
  used_ = 0;
  if (!failed_ && std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

bool LineWriter::MakeRoom(std::size_t size) {
  if (used_ + size > kBufferSize && !Flush()) return false;
  if (failed_ || size > kBufferSize) return false;
  if (used_ + size > size_) {
    std::size_t grown = size_;
    while (grown < used_ + size) grown = tool::GrownBlockSize(grown, kBufferSize);
    auto buffer = std::make_unique_for_overwrite<char[]>(grown + kCopyBlock);
    if (used_ != 0) std::memcpy(buffer.get(), buffer_.get(), used_);
    buffer_ = std::move(buffer);
    size_ = grown;
  }
  return true;
}

bool LineWriter::WriteOnward(std::string_view bytes) {
  if (failed_) return false;
  if (bytes.empty()) return true;
  if (!MakeRoom(bytes.size())) {
    if (failed_) return false;
    // More than the largest buffer holds: straight to the file, behind what was flushed.
    failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
    return !failed_;
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return true;
}

bool LineWriter::Close() {
  Flush();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace texweave

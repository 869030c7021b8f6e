// SPDX-License-Identifier: MIT
#include "line_writer.hpp"

#include <cstring>

namespace texweave {

LineWriter::LineWriter(std::FILE* file)
    : file_(file), buffer_(std::make_unique<char[]>(kBufferSize + kCopyBlock)) {
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the writer buffers; stdio need not do it twice
}

bool LineWriter::Flush() {
  if (used_ != 0 && !failed_) failed_ = std::fwrite(buffer_.get(), 1, used_, file_) != used_;
  used_ = 0;
  if (!failed_ && std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

bool LineWriter::WriteOnward(std::string_view bytes) {
  if (failed_) return false;
  if (bytes.empty()) return true;
  if (used_ + bytes.size() > kBufferSize) {
    if (!Flush()) return false;
    if (bytes.size() > kBufferSize) {
      failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
      return !failed_;
    }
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

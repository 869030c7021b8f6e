// SPDX-License-Identifier: MIT
#pragma once
// Buffered writing of the output file; a failed write, flush or close is remembered.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "block_copy.hpp"

namespace texweave {

class LineWriter {
 public:
  explicit LineWriter(std::FILE* file);

  // False once any write has failed.
  bool Write(std::string_view bytes) {
    if (failed_ || bytes.empty() || used_ + bytes.size() > kBufferSize) return WriteOnward(bytes);
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
  }
  // Room for `size` bytes in the buffer, and kCopyBlock more behind them, to be written there
  // and then counted by Commit; null when a write has failed or the bytes would not fit in
  // the buffer.
  char* Reserve(std::size_t size) {
    if (used_ + size > kBufferSize && !Flush()) return nullptr;
    return failed_ || size > kBufferSize ? nullptr : buffer_.get() + used_;
  }
  void Commit(std::size_t size) { used_ += size; }
  // Hands everything written so far to the system; false when that or a write failed.
  bool Flush();
  // Flushes and closes the file; false when that or an earlier write failed.
  bool Close();

 private:
  // Write, for bytes that do not fit in the buffer as it stands.
  bool WriteOnward(std::string_view bytes);

  static constexpr std::size_t kBufferSize = 1 << 16;
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace texweave

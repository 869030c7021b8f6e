// SPDX-License-Identifier: MIT
#pragma once
// Buffered writing of the output file; a failed write, flush or close is remembered.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/line_output.hpp"

namespace texweave {

class LineWriter {
 public:
  // The largest buffer, and the least that a run is given. The system takes a large output in
  // writes of 256 KiB for about half the time it spends on writes of 64 KiB.
  static constexpr std::size_t kBufferSize = 1 << 18;
  static constexpr std::size_t kLeastBuffer = 1 << 12;

  // `size` is the first buffer's (kLeastBuffer to kBufferSize): about as much as the run will
  // write, so that a short run asks for no more. It grows up to kBufferSize as more comes;
  // the buffer is handed to the system when it is full at that size, as at Flush.
  explicit LineWriter(std::FILE* file, std::size_t size = kBufferSize);

  // False once any write has failed.
  bool Write(std::string_view bytes) {
    if (failed_ || bytes.empty() || used_ + bytes.size() > size_) return WriteOnward(bytes);
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
  }
  // Room for `size` bytes in the buffer, and kCopyBlock more behind them, to be written there
  // and then counted by Commit; null when a write has failed or the bytes would not fit in
  // the largest buffer.
  char* Reserve(std::size_t size) {
    if (used_ + size > size_ && !MakeRoom(size)) return nullptr;
    return failed_ ? nullptr : buffer_.get() + used_;
  }
  void Commit(std::size_t size) { used_ += size; }
  // Hands everything written so far to the system; false when that or a write failed.
  bool Flush();
  // Flushes and closes the file; false when that or an earlier write failed.
  bool Close();

 private:
  // Write, for bytes that do not fit in the buffer as it stands.
  bool WriteOnward(std::string_view bytes);
  // Room for `size` bytes behind those in the buffer: a flush first where they would pass
  // kBufferSize, then a larger buffer where they would pass the one there is. False when a
  // write has failed or `size` is more than kBufferSize.
  bool MakeRoom(std::size_t size);

  std::FILE* file_;
  std::size_t size_;                // the buffer there is
  std::unique_ptr<char[]> buffer_;  // the buffer and kCopyBlock bytes of room behind it
  std::size_t used_ = 0;
  bool failed_ = false;
};
// The output that the engine writes lines through.
static_assert(LineOutput<LineWriter>);

}  // namespace texweave

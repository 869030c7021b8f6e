// SPDX-License-Identifier: MIT
#pragma once
// Buffered writing of the output file; a failed write, flush or close is remembered.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace texweave {

class LineWriter {
 public:
  explicit LineWriter(std::FILE* file);

  // False once any write has failed.
  bool Write(std::string_view bytes);
  // Hands everything written so far to the system; false when that or a write failed.
  bool Flush();
  // Flushes and closes the file; false when that or an earlier write failed.
  bool Close();

 private:

  static constexpr std::size_t kBufferSize = 1 << 16;
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace texweave

// SPDX-License-Identifier: MIT
#pragma once
// Copies of the short pieces of a line in whole blocks, with no branch on their length, for
// buffers that keep room for one block behind their bytes: the line reader's block, the line
// writer's buffer and the To texts of the rules that rewrite lines in one pass.
#include <cstddef>
#include <cstring>

namespace texweave {

inline constexpr std::size_t kCopyBlock = 32;

// Copies the `n` bytes at `from` to `to` and returns the end of the copy. It reads and writes
// up to kCopyBlock bytes past the end of both; the bytes written there are left undefined.
inline char* CopyBlocks(char* to, const char* from, std::size_t n) {
  std::size_t done = 0;
  do {
    std::memcpy(to + done, from + done, kCopyBlock);
    done += kCopyBlock;
  } while (done < n);
  return to + n;
}

}  // namespace texweave

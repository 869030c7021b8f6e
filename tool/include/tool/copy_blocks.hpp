// SPDX-License-Identifier: MIT
#pragma once
// Copies of the short pieces of a line in whole blocks, with no branch on their length, for
// buffers that keep room for one block behind their bytes. texweave copies by 32 bytes (its
// line reader's block, its line writer's buffer, the To texts of its rules), digestor by 16
// (the pieces of an expanded template line).
#include <cstddef>
#include <cstring>

namespace tool {

// Copies the `n` bytes at `from` to `to` in blocks of kBlock bytes, one block for up to kBlock
// bytes (none too), and returns the end of the copy. It reads and writes up to kBlock bytes
// past the end of both; the bytes written there are left undefined.
template <std::size_t kBlock>
inline char* CopyBlocks(char* to, const char* from, std::size_t n) {
  std::memcpy(to, from, kBlock);
  for (std::size_t done = kBlock; done < n; done += kBlock) {
    std::memcpy(to + done, from + done, kBlock);
  }
  return to + n;
}

}  // namespace tool

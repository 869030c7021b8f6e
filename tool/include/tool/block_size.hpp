// SPDX-License-Identifier: MIT
#pragma once
// How large a buffer a file that is read in blocks needs: a small file is read whole into a
// block of its own size, so that a short run neither asks for nor touches more memory than
// its file fills; a large one, or one whose size the file system cannot tell (a pipe, a
// terminal, a device), gets the largest block.
#include <cstddef>
#include <cstdio>

namespace tool {

// The block for reading `file` from its start: room for all of it and one byte more, so
// that the first read already meets its end, but no less than `least` and no more than
// `most`; `most` where the size is unknown. The size is a hint: a file may grow while it is
// read, and some (those of /proc) show 0 whatever they hold, so a reader grows its block
// when a read fills it. REQUIRES: least <= most.
std::size_t BlockSizeFor(std::FILE* file, std::size_t least, std::size_t most);

// The next block size for a reader whose block of `size` bytes a read has filled: twice as
// much, up to `most`.
inline std::size_t GrownBlockSize(std::size_t size, std::size_t most) {
  return size >= most / 2 ? most : 2 * size;
}

}  // namespace tool

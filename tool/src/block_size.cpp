// SPDX-License-Identifier: MIT
#include "tool/block_size.hpp"

#include <sys/stat.h>

namespace tool {

std::size_t BlockSizeFor(std::FILE* file, std::size_t least, std::size_t most) {
  struct stat status {};
  const int fd = fileno(file);
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
    return most;
  }
  const auto size = static_cast<unsigned long long>(status.st_size);
  if (size >= most) return most;
  const std::size_t block = static_cast<std::size_t>(size) + 1;
  return block < least ? least : block;
}

}  // namespace tool

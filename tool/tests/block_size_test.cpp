// SPDX-License-Identifier: MIT
#include "tool/block_size.hpp"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Checks BlockSizeFor with bounds 64 and 1024 on temporary files of known length, then on a pipe
// and a memory stream, where no file size is to be had.
TEST(BlockSize, ARegularFileGetsItsSizeAndOneByteWithinTheBounds) {
  const struct {
    std::size_t bytes;
    std::size_t block;
  } cases[] = {
      {0, 64}, {62, 64}, {63, 64}, {64, 65}, {500, 501}, {1023, 1024}, {1024, 1024}, {5000, 1024},
  };
  for (const auto& c : cases) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string bytes(c.bytes, 'x');
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    // Without the flush the bytes could still sit in the stdio buffer, and fstat would report a
    // smaller size.
    std::fflush(file);
    std::rewind(file);
    EXPECT_EQ(tool::BlockSizeFor(file, 64, 1024), c.block) << c.bytes;
    std::fclose(file);
  }
}

TEST(BlockSize, AStreamOfUnknownSizeGetsTheLargestBlock) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::FILE* pipeEnd = fdopen(ends[0], "r");
  ASSERT_NE(pipeEnd, nullptr);
  EXPECT_EQ(tool::BlockSizeFor(pipeEnd, 64, 1024), 1024u);
  std::fclose(pipeEnd);
  close(ends[1]);
  // A memory stream has no descriptor, so fileno gives -1 and fstat is not reached.
  char text[] = "held in memory";
  std::FILE* memory = fmemopen(text, sizeof text, "r");
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(tool::BlockSizeFor(memory, 64, 1024), 1024u);
  std::fclose(memory);
}

}  // namespace

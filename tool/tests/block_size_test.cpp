// SPDX-License-Identifier: MIT
#include "tool/block_size.hpp"

#include <algorithm>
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

// A file that grows after the block was sized: every byte comes out once and in order,
// whatever part of the block the reader takes between refills; the block grows up to its
// largest size; the room behind the data is zero after every refill.
TEST(ReadBlock, KeepsWhatIsNotTakenAndGrowsWhenAReadFillsIt) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i * 7 % 26);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, 10, file), 10u);
  std::fflush(file);
  std::rewind(file);
  constexpr std::size_t kRoom = 4;
  tool::ReadBlock block(file, 16, 256, kRoom);  // 16 bytes, as the file holds 10
  ASSERT_EQ(pwrite(fileno(file), bytes.data() + 10, bytes.size() - 10, 10),
            static_cast<ssize_t>(bytes.size() - 10));
  std::string got;
  std::size_t largest = 0;
  while (block.Refill()) {
    ASSERT_EQ(block.Begin(), 0u);
    largest = std::max(largest, block.End());
    for (std::size_t k = 0; k < kRoom; ++k) ASSERT_EQ(block.Data()[block.End() + k], '\0');
    const std::size_t taken = (block.End() + 1) / 2;  // about half, at least one byte
    got.append(block.Data(), taken);
    block.Take(taken);
  }
  got.append(block.Data() + block.Begin(), block.End() - block.Begin());
  EXPECT_EQ(got, bytes);
  EXPECT_EQ(largest, 256u);
  EXPECT_FALSE(block.Failed());
  EXPECT_FALSE(block.Refill());
  std::fclose(file);
}

TEST(ReadBlock, TellsAReadErrorFromTheEnd) {
  std::FILE* directory = std::fopen("/", "r");  // opens, but every read fails
  ASSERT_NE(directory, nullptr);
  tool::ReadBlock block(directory, 16, 256, 1);
  EXPECT_FALSE(block.Refill());
  EXPECT_TRUE(block.Failed());
  EXPECT_EQ(block.End(), 0u);
  std::fclose(directory);
}

}  // namespace

// SPDX-License-Identifier: MIT
#include "line_reader.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace texweave {
namespace {

// Every line that a reader with a block of `blockSize` bytes gives, reading each one's room
// behind it too, as the line loop's block copies do.
std::vector<std::string> Lines(const std::string& bytes,
                               std::size_t blockSize = LineReader::kBlockSize) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  LineReader reader(file, blockSize);
  std::vector<std::string> lines;
  volatile char room = 0;
  for (std::string_view line; reader.Next(line);) {
    for (std::size_t i = 0; i < kCopyBlock; ++i) room = line.data()[line.size() + i];
    lines.emplace_back(line);
  }
  static_cast<void>(room);
  EXPECT_FALSE(reader.Failed());
  std::fclose(file);
  return lines;
}

// The plain rule: a line ends after its newline, or at the end of the file.
std::vector<std::string> PlainLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : bytes) {
    line.push_back(c);
    if (c == '\n') lines.push_back(std::exchange(line, {}));
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(LineReader, ReadsEveryLineWholeWhateverItsLength) {
  using List = std::vector<std::string>;
  const std::string a999(999, 'a');
  const std::string a1000(1000, 'a');
  const std::string big(LineReader::kBlockSize * 3 + 5, 'b');  // runs on over four blocks
  const struct {
    std::string bytes;
    List lines;
  } cases[] = {
      {a999 + "\n", {a999 + "\n"}},
      {a1000 + "\n", {a1000 + "\n"}},  // no empty line after it
      {std::string(1500, 'b') + "\nx", {std::string(1500, 'b') + "\n", "x"}},
      {std::string(2000, 'c'), {std::string(2000, 'c')}},
      {big + "\n" + big + "\nz\n", {big + "\n", big + "\n", "z\n"}},
      {big, {big}},
      {"", {}},
      {"\n\n", {"\n", "\n"}},
      {std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.bytes.size();
}

TEST(LineReader, JoinsLinesAcrossItsOwnBlockBoundary) {
  // Lines of 99 characters and a newline put line ends on both sides of every refill.
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += std::string(99, static_cast<char>('a' + i % 26)) + "\n";
  const std::vector<std::string> lines = Lines(bytes);
  ASSERT_EQ(lines.size(), 2000u);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(lines[static_cast<std::size_t>(i)],
              std::string(99, static_cast<char>('a' + i % 26)) + "\n");
  }
}

TEST(LineReader, AgreesWithThePlainRuleOnLinesOfEveryLengthAcrossManyBlocks) {
  // Small blocks, so that lines shorter than a block, as long as one, one byte longer and
  // many blocks long come in every position against the block's edges.
  for (const std::size_t blockSize : {std::size_t{64}, std::size_t{100}, LineReader::kBlockSize}) {
    std::mt19937 random(99);
    std::string bytes;
    while (bytes.size() < 600000) {
      // Lengths about the block's, and as often runs of short lines and empty ones, which
      // put several newlines in a few bytes; NUL bytes; now and then a line of many blocks.
      const std::size_t pick = random() % 16;
      const std::size_t longest = pick == 0 ? 5 * blockSize : pick < 8 ? 2 * blockSize + 2 : 6;
      const std::size_t length = std::uniform_int_distribution<std::size_t>(0, longest)(random);
      bytes += std::string(length, static_cast<char>('a' + bytes.size() % 7));
      if (length % 5 == 0) bytes += '\0';
      bytes += '\n';
    }
    for (const std::string end : {"no newline at the end", ""}) {
      EXPECT_EQ(Lines(bytes + end, blockSize), PlainLines(bytes + end)) << blockSize;
    }
    // The last line, without its newline, as long as the block or longer.
    const std::string last = bytes + std::string(blockSize, 'q');
    EXPECT_EQ(Lines(last, blockSize), PlainLines(last)) << blockSize;
    EXPECT_EQ(Lines(last + "qq", blockSize), PlainLines(last + "qq")) << blockSize;
  }
}

TEST(LineReader, GivesLinesIntoAStringToo) {
  std::FILE* file = std::tmpfile();
  const std::string bytes = std::string(300, 'x') + "\nend";
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  LineReader reader(file, 64);
  std::string line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, std::string(300, 'x') + "\n");
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "end");
  EXPECT_FALSE(reader.Next(line));
  EXPECT_EQ(line, "");
  std::fclose(file);
}

TEST(LineReader, ReportsAReadError) {
  std::FILE* directory = std::fopen(".", "r");
  ASSERT_NE(directory, nullptr);
  LineReader reader(directory);
  std::string piece;
  EXPECT_FALSE(reader.Next(piece));
  EXPECT_TRUE(reader.Failed());
  std::fclose(directory);
}

}  // namespace
}  // namespace texweave

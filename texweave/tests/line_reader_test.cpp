// SPDX-License-Identifier: MIT
#include "line_reader.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/first_look.hpp"

namespace texweave {
namespace {

// A temporary file that holds `bytes`, read from its start.
std::FILE* FileOf(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

// Every line that a reader with a block of `blockSize` bytes gives, reading each one's room
// behind it too, as the line loop's block copies do.
std::vector<std::string> Lines(const std::string& bytes,
                               std::size_t blockSize = LineReader::kBlockSize) {
  std::FILE* file = FileOf(bytes);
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

// What the line loop takes from a reader with a block of `blockSize` bytes that offers runs of
// at most `most` bytes: each run as "R<lines>:" and its bytes, each line between them as "L:"
// and its bytes; the room behind each is read too.
std::vector<std::string> RunsAndLines(const std::string& bytes, std::size_t blockSize,
                                      std::size_t most) {
  std::FILE* file = FileOf(bytes);
  LineReader reader(file, blockSize);
  std::vector<std::string> pieces;
  volatile char room = 0;
  for (;;) {
    std::string_view piece;
    std::size_t lines = 0;
    if (reader.NextRun(piece, lines, most)) {
      pieces.push_back("R" + std::to_string(lines) + ":" + std::string(piece));
    } else if (reader.Next(piece)) {
      pieces.push_back("L:" + std::string(piece));
    } else {
      break;
    }
    for (std::size_t i = 0; i < kCopyBlock; ++i) room = piece.data()[piece.size() + i];
  }
  static_cast<void>(room);
  EXPECT_FALSE(reader.Failed());
  std::fclose(file);
  return pieces;
}

// Runs `check` with each processor form of the first look in use, which the reader's run
// finder follows, then chooses the widest again.
template <class Check>
void ForEachForm(Check check) {
  const std::vector<LookForm> forms = LookForms();
  for (const LookForm form : forms) {
    SCOPED_TRACE(LookName(form));
    ChooseLook(form);
    check();
  }
  ChooseLook(forms.front());
}

// Runs hold plain lines and bare newlines; a line with white space before its newline, one
// that may be a directive (after white space too), a CRLF line and the last line without a
// newline come one by one; a "<" or "$" later in a line does not end a run.
TEST(LineReader, GivesRunsOfPlainLinesAndTheOtherLinesOneByOne) {
  using List = std::vector<std::string>;
  const struct {
    std::string bytes;
    List pieces;
  } cases[] = {
      {"a\nb\n\nc\n", {"R4:a\nb\n\nc\n"}},
      {"\n\nx\n", {"R3:\n\nx\n"}},
      {"a\nb \nc\n", {"R1:a\n", "L:b \n", "R1:c\n"}},
      {"a\n \n\t\nc\n", {"R1:a\n", "L: \n", "L:\t\n", "R1:c\n"}},
      {"a\n<x\n  $y\nc<d$e\n\t\t<f\n",
       {"R1:a\n", "L:<x\n", "L:  $y\n", "R1:c<d$e\n", "L:\t\t<f\n"}},
      {"a\r\nb\r\n", {"L:a\r\n", "L:b\r\n"}},
      {"  indented\n\tx\nend", {"R2:  indented\n\tx\n", "L:end"}},
      {"$", {"L:$"}},
      {"", {}},
  };
  ForEachForm([&] {
    for (const auto& c : cases) {
      EXPECT_EQ(RunsAndLines(c.bytes, LineReader::kBlockSize, 1000), c.pieces) << c.bytes;
    }
  });
}

// Random lines of every kind, in small blocks and large, with runs of every length: what the
// loop takes is the file, in its lines, each run whole plain lines or bare newlines with their
// count, and a line given alone after a run is one that a run may not hold, where the block
// holds the whole file and the runs have no bound.
TEST(LineReader, GivesRunsThatAgreeWithThePlainRuleAcrossItsBlocks) {
  const auto runMayHold = [](std::string_view line) {
    if (line == "\n") return true;
    if (line.size() < 2 || line.back() != '\n') return false;
    const char before = line[line.size() - 2];
    if (before == ' ' || before == '\t' || before == '\r') return false;
    const std::size_t first = line.find_first_not_of(" \t\r");
    return line[first] != '<' && line[first] != '$';
  };
  std::mt19937 random(28);
  std::string bytes;
  const char* const pieces[] = {"x", "<", "$", " ", "\t", "\r", "ab<c", "\n", "long"};
  while (bytes.size() < 200000) {
    const std::size_t pick = random() % 40;
    bytes += pick < 9 ? pieces[pick] : pick == 9 ? std::string(300, 'w') : "text";
  }
  ForEachForm([&] {
    for (const auto& [blockSize, most] : {std::pair{std::size_t{64}, std::size_t{1000}},
                                          std::pair{std::size_t{100}, std::size_t{37}},
                                          std::pair{std::size_t{1} << 20, std::size_t{1} << 20}}) {
      std::string joined;
      std::vector<std::string> lines;
      bool afterRun = false;
      for (const std::string& piece : RunsAndLines(bytes, blockSize, most)) {
        const std::size_t colon = piece.find(':');
        const std::string text = piece.substr(colon + 1);
        joined += text;
        if (piece[0] == 'L') {
          lines.push_back(text);
          // With the whole file in the block and no bound, a run ends only before such a line.
          if (blockSize > bytes.size() && afterRun) {
            EXPECT_FALSE(runMayHold(text)) << text;
          }
          afterRun = false;
          continue;
        }
        const std::vector<std::string> runLines = PlainLines(text);
        EXPECT_EQ(piece.substr(1, colon - 1), std::to_string(runLines.size()));
        EXPECT_LE(text.size(), most);
        for (const std::string& line : runLines) EXPECT_TRUE(runMayHold(line)) << line;
        lines.insert(lines.end(), runLines.begin(), runLines.end());
        afterRun = true;
      }
      EXPECT_EQ(joined, bytes) << blockSize;
      EXPECT_EQ(lines, PlainLines(bytes)) << blockSize;
    }
  });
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

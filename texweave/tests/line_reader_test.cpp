// SPDX-License-Identifier: MIT
#include "line_reader.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace texweave {
namespace {

std::vector<std::string> Pieces(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  LineReader reader(file);
  std::vector<std::string> pieces;
  for (std::string piece; reader.Next(piece);) pieces.push_back(piece);
  EXPECT_FALSE(reader.Failed());
  std::fclose(file);
  return pieces;
}

TEST(LineReader, CutsLinesIntoPiecesOfAtMostAThousandCharacters) {
  const std::string a999(999, 'a');
  const std::string a1000(1000, 'a');
  using Lines = std::vector<std::string>;
  EXPECT_EQ(Pieces(a999 + "\n"), Lines({a999 + "\n"}));
  EXPECT_EQ(Pieces(a1000 + "\n"), Lines({a1000, "\n"}));
  EXPECT_EQ(Pieces(std::string(1500, 'b') + "\nx"),
            Lines({std::string(1000, 'b'), std::string(500, 'b') + "\n", "x"}));
  EXPECT_EQ(Pieces(std::string(2000, 'c')), Lines({std::string(1000, 'c'), std::string(1000, 'c')}));
  EXPECT_EQ(Pieces(""), Lines{});
  EXPECT_EQ(Pieces("\n\n"), Lines({"\n", "\n"}));
  EXPECT_EQ(Pieces(std::string("a\0b\n", 4)), Lines({std::string("a\0b\n", 4)}));
}

TEST(LineReader, JoinsPiecesAcrossItsOwnBufferBoundary) {
  // Lines of 99 characters and a newline put line ends on both sides of every refill.
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += std::string(99, static_cast<char>('a' + i % 26)) + "\n";
  const std::vector<std::string> pieces = Pieces(bytes);
  ASSERT_EQ(pieces.size(), 2000u);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(pieces[static_cast<std::size_t>(i)], std::string(99, static_cast<char>('a' + i % 26)) + "\n");
  }
}

// The plain rule: a piece ends after a newline or after 1000 characters, whichever comes first.
std::vector<std::string> PlainPieces(const std::string& bytes) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char c : bytes) {
    piece.push_back(c);
    if (c == '\n' || piece.size() == kMaxPiece) pieces.push_back(std::exchange(piece, {}));
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

TEST(LineReader, AgreesWithThePlainRuleOnLinesOfEveryLengthAcrossManyBlocks) {
  std::mt19937 random(99);
  std::string bytes;
  while (bytes.size() < 600000) {
    // Lengths about the piece limit, and as often runs of short lines and empty ones, which
    // put several newlines in a few bytes; NUL bytes.
    const std::size_t longest = random() % 2 == 0 ? 2100 : 6;
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, longest)(random);
    bytes += std::string(length, static_cast<char>('a' + bytes.size() % 7));
    if (length % 5 == 0) bytes += '\0';
    bytes += '\n';
  }
  bytes += "no newline at the end";
  EXPECT_EQ(Pieces(bytes), PlainPieces(bytes));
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

// SPDX-License-Identifier: MIT
// The line reader of template mode gives what KITLIB's parsing routines give with their
// default sets, on random lines made of the characters that matter to them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "kitlib.h"
#include "line_reader.hpp"

namespace digestor {
namespace {

std::string RandomLine(std::mt19937& random) {
  static const char* const kBits[] = {" ",   "\t", "\r", "\n", "\v", "\f", "\"", "'",  ";",
                                      ";;",  "~",  "a",  "bc", "$P1", "\\", "\xE9", "\x01",
                                      "'x'", "\"y z\"", "  ", "word"};
  std::string line;
  const std::size_t pieces = random() % 3 == 0 ? random() % 400 : random() % 16;
  for (std::size_t i = 0; i < pieces && line.size() < kMaxLine; ++i)
    line += kBits[random() % std::size(kBits)];
  return line.substr(0, kMaxLine);  // KITLIB's routines take lines of at most 1000 characters
}

// What KITLIB's routines make of `text`: the kind, where the rest starts, and the fields.
struct Reading {
  LineKind kind;
  std::string rest;
  std::string fields[kFieldCount];
};

Reading ByKitlib(const std::string& text) {
  static char line[kLineSize];
  std::memcpy(line, text.c_str(), text.size() + 1);
  KitParseRemoveTrailingWhiteSpc(nullptr, line, ";;");
  char* cursor = KitParsePointPastWhiteSpace(nullptr, line);
  Reading reading{*cursor == '\0' || *cursor == ';' ? LineKind::kSkipped
                  : *cursor == '~'                  ? LineKind::kCopy
                                                    : LineKind::kData,
                  cursor,
                  {}};
  if (reading.kind != LineKind::kData) return reading;
  char token[kLineSize];
  for (auto& field : reading.fields) {
    KitParseGetNextToken(nullptr, token, static_cast<int>(kLineSize), &cursor);
    field = token;
  }
  return reading;
}

TEST(DigestorLineReader, AgreesWithKitlibsParsingRoutines) {
  std::mt19937 random(7);
  static char line[kLineSize];
  static DataLine data;
  int dataLines = 0;
  for (int round = 0; round < 50000; ++round) {
    const std::string text = RandomLine(random);
    const Reading expected = ByKitlib(text);
    std::memcpy(line, text.c_str(), text.size() + 1);
    char* first = nullptr;
    char* end = nullptr;
    const LineKind kind = ClassifyLine(line, first, end);
    ASSERT_EQ(kind, expected.kind) << testing::PrintToString(text);
    ASSERT_EQ(std::string(first, end), expected.rest) << testing::PrintToString(text);
    ASSERT_EQ(*end, '\0');
    if (kind != LineKind::kData) continue;
    ++dataLines;
    ReadFields(first, end, data);
    for (int i = 0; i < kFieldCount; ++i) {
      ASSERT_EQ(data.fields[i], expected.fields[i]) << i << testing::PrintToString(text);
      ASSERT_EQ(data.fieldLengths[i], expected.fields[i].size());
    }
  }
  EXPECT_GT(dataLines, 10000);  // the field reader was compared often enough
}

}  // namespace
}  // namespace digestor

// SPDX-License-Identifier: MIT
// The input reader gives every line whole, and ClassifyInputLine makes of it what the plain
// rules make of the whole line: cut at the first NUL and the first ";;", the white space at
// its end removed, and over 1000 characters too long unless it is a comment or blank line.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "parse_line.hpp"

namespace digestor {
namespace {

struct Outcome {
  LineKind kind;
  std::string rest;  // from the first character that is not white space on
  bool operator==(const Outcome&) const = default;
};

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

Outcome ByTheRules(std::string line) {
  line = line.substr(0, line.find('\0'));
  line = line.substr(0, line.find(";;"));
  while (!line.empty() && IsWhite(line.back())) line.pop_back();
  std::size_t first = 0;
  while (first < line.size() && IsWhite(line[first])) ++first;
  if (first == line.size() || line[first] == ';') return {LineKind::kSkipped, ""};
  if (line.size() > kMaxLine) return {LineKind::kTooLong, ""};
  return {line[first] == '~' ? LineKind::kCopy : LineKind::kData, line.substr(first)};
}

// Lines around the limit and far past it, made of what the cuts and the strip look at.
std::string RandomLine(std::mt19937& random) {
  static const char* const kBits[] = {" ", "\t", "\r", ";", ";", "x", "~", "ab", "\xE9"};
  static const std::size_t kLengths[] = {0, 10, 995, 1000, 1001, 1002, 1003, 1010, 70000};
  const std::size_t length = kLengths[random() % std::size(kLengths)] + random() % 3;
  std::string line;
  if (random() % 2 == 0) line.assign(random() % (length + 1), " \t"[random() % 2]);
  while (line.size() < length) {
    const std::size_t at = random() % std::size(kBits);
    line += random() % 40 == 0 ? std::string(1, '\0') : kBits[at];
  }
  line.resize(length);
  // Often a long run of blanks or of one character at the end, which the strip may take.
  if (random() % 3 == 0)
    line.replace(length - length / 4, length / 4, length / 4, " x;\r"[random() % 4]);
  return line;
}

TEST(DigestorInputReader, EveryLineWholeAsThePlainRulesSee) {
  std::mt19937 random(19);
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> lines;
    std::string file;
    for (int i = 0; i < 40; ++i) {
      lines.push_back(RandomLine(random));
      file += lines.back() + "\n";
    }
    if (round % 2 == 1 && !lines.back().empty()) file.pop_back();  // no line end at the end
    std::FILE* in = std::tmpfile();
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), in), file.size());
    std::rewind(in);
    InputReader reader(in);
    InputLine line;
    for (const std::string& expected : lines) {
      ASSERT_TRUE(reader.Next(line));
      char* first = nullptr;
      char* end = nullptr;
      const LineKind kind = ClassifyInputLine(line, first, end);
      const Outcome got{
          kind, kind == LineKind::kCopy || kind == LineKind::kData ? std::string(first, end) : ""};
      ASSERT_EQ(got, ByTheRules(expected))
          << "line of " << expected.size() << ": " << expected.substr(0, 60);
    }
    EXPECT_FALSE(reader.Next(line));
    EXPECT_FALSE(reader.Failed());
    std::fclose(in);
  }
}

}  // namespace
}  // namespace digestor

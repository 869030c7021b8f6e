// SPDX-License-Identifier: MIT
#include "definitions.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>

#include "kit/replace.hpp"

namespace texweave {
namespace {

// Checks the two text steps of a definition: ReadField takes one delimited field and moves the
// position past it, and ConvertEscapes replaces character codes in place. Tables of small cases
// fix the rules, and a random test compares ConvertEscapes with a slow reference that makes all
// the passes one by one.
TEST(ReadField, TakesTheFirstCharacterAsTheDelimiter) {
  struct Case {
    const char* text;
    int result;
    const char* field;
    std::size_t pos;  // after the call
  };
  // White space after a field is skipped too: in the first case two spaces, five characters and
  // two more spaces put the position at 9, on the next delimiter. Without a complete field the
  // position stays at 0.
  const Case cases[] = {
      {"  \"a b\"  'c'", kFieldOk, "a b", 9},
      {"/a b/", kFieldOk, "a b", 5},
      {"|x|", kFieldOk, "x", 3},
      {"xAx", kFieldOk, "A", 3},
      {"\"\"", kFieldOk, "", 2},
      {"'say \"hi\"'", kFieldOk, "say \"hi\"", 10},
      {"   ", kFieldNone, "", 0},
      {"", kFieldNone, "", 0},
      {"\"abc", kFieldUnclosed, "", 0},
  };
  for (const Case& c : cases) {
    std::size_t pos = 0;
    // The old content shows that an empty field really clears the string.
    std::string field = "old";
    EXPECT_EQ(ReadField(c.text, pos, field), c.result) << c.text;
    if (c.result == kFieldOk) {
      EXPECT_EQ(field, c.field) << c.text;
    }
    EXPECT_EQ(pos, c.pos) << c.text;
  }
}

TEST(ConvertEscapes, ResolvesUpperCaseCodesFrom01ToFFInAscendingPasses) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // In "<$0x3C>$0x41>" pass 3C writes a "<", which completes "<$0x41>" in time for pass 41. With
  // 30 the escape is completed too late, as pass 30 is already over.
  const Case cases[] = {
      {"<$0x41>", "A"},
      {"<$0x41><$0x42>c", "ABc"},
      {"<$0x4a>", "<$0x4a>"},        // lower-case digits stay
      {"<$0X41>", "<$0X41>"},        // so does a capital X
      {"<$0x00>", "<$0x00>"},        // and the code 00
      {"<$0x3C>$0x41>", "A"},        // a lower code makes an escape of a higher one
      {"<$0x3C>$0x30>", "<$0x30>"},  // but not one of a lower code
      {";<$0x3B>", ";;"},
      {"<$0xFF>", "\xFF"},
      {"no escapes at all", "no escapes at all"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    ConvertEscapes(text);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(ConvertEscapes, AgreesWithAllTheTwoHundredFiftyFivePassesOnRandomText) {
  const auto allPasses = [](std::string text) {
    // Seven characters of an escape such as "<$0x41>" and the terminating null fill the 8 bytes
    // exactly.
    char escape[8];
    for (int code = 1; code <= 255; ++code) {
      std::snprintf(escape, sizeof escape, "<$0x%02X>", static_cast<unsigned>(code));
      const char character = static_cast<char>(code);
      // The length of 1 is given because character has no terminating null.
      kit::ReplaceAll(text, escape, std::string_view(&character, 1));
    }
    return text;
  };
  // Pieces that make escapes, broken escapes and escapes that conversion brings about.
  const char* const pieces[] = {"<$0x", "<",  "$0x", "3C", "24", "30", "78",     "41",
                                "4a",   "00", "FF",  "3E", ">",  "x",  "<$0x3C>"};
  std::mt19937 random(42);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < count; ++i) {
      text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    }
    std::string converted = text;
    ConvertEscapes(converted);
    // ASSERT stops at the first text that differs instead of reporting thousands.
    ASSERT_EQ(converted, allPasses(text)) << text;
  }
}

}  // namespace
}  // namespace texweave

#include "definitions.hpp"

#include <gtest/gtest.h>

#include <string>

namespace texweave {
namespace {

TEST(ReadField, TakesTheFirstCharacterAsTheDelimiter) {
  struct Case {
    const char* text;
    int result;
    const char* field;
    std::size_t pos;  // after the call
  };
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
  const Case cases[] = {
      {"<$0x41>", "A"},
      {"<$0x41><$0x42>c", "ABc"},
      {"<$0x4a>", "<$0x4a>"},            // lower-case digits stay
      {"<$0X41>", "<$0X41>"},            // so does a capital X
      {"<$0x00>", "<$0x00>"},            // and the code 00
      {"<$0x3C>$0x41>", "A"},            // a lower code makes an escape of a higher one
      {"<$0x3C>$0x30>", "<$0x30>"},      // but not one of a lower code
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

}  // namespace
}  // namespace texweave

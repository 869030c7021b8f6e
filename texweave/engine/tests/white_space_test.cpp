// SPDX-License-Identifier: MIT
#include "engine/white_space.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kit/parse.hpp"

namespace texweave {
namespace {

// The engine's white space is the parsing routines' default set, byte for byte.
TEST(WhiteSpace, IsTheDefaultSetOfTheParsingRoutines) {
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    EXPECT_EQ(IsWhite(c), kit::kDefaultClasses.IsWhite(c)) << b;
  }
  EXPECT_TRUE(IsBlank(" \t\r\n"));
  EXPECT_TRUE(IsBlank(""));
  EXPECT_FALSE(IsBlank(" \v\n"));
  EXPECT_FALSE(IsBlank(std::string(" \0\n", 3)));
}

// Both skips find the first byte that is not white space after indents of every length,
// across the blocks of sixteen.
TEST(WhiteSpace, EverySkipFindsTheFirstByteThatIsNotWhiteSpace) {
  const std::string white(kit::kDefaultWhiteSpace);
  std::mt19937 random(5);
  for (std::size_t indent = 0; indent < 70; ++indent) {
    std::string line;
    for (std::size_t k = 0; k < indent; ++k) line += white[random() % white.size()];
    line += "x \t";
    line.append(16, ' ');  // the block of the first byte that is not white space
    EXPECT_EQ(FirstNotWhiteByByte(line.data()), indent);
#if defined(__SSE2__)
    EXPECT_EQ(FirstNotWhiteBy16(line.data()), indent);
#endif
    EXPECT_EQ(FirstNotWhite(line.data()), indent);
  }
}

}  // namespace
}  // namespace texweave

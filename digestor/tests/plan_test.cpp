// SPDX-License-Identifier: MIT
// The expansion plan gives what the replacements one by one give, for templates and values
// made of the characters that markers are made of.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "expand.hpp"

namespace digestor {
namespace {

std::string RandomText(std::mt19937& random, std::size_t maxPieces) {
  static const char* const kBits[] = {"$P1",  "$P2",  "$P3", "$P5", "$P1#", "$P2*",
                                      "$P4#", "$P3*", "$",   "P",   "1",    "2",
                                      "#",    "*",    "x",   "$P",  "$$"};
  std::string text;
  const std::size_t pieces = random() % (maxPieces + 1);
  for (std::size_t i = 0; i < pieces; ++i) text += kBits[random() % std::size(kBits)];
  return text;
}

void Fill(char* buffer, std::size_t& length, const std::string& text) {
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  length = text.size();
}

TEST(ExpansionPlan, AgreesWithTheReplacementsOneByOne) {
  std::mt19937 random(42);
  static DataLine line;
  static char planned[kStepwiseSize];
  static char stepwise[kStepwiseSize];
  int usedPlan = 0;
  for (int round = 0; round < 20000; ++round) {
    PreparedTemplate prepared;
    PrepareTemplate(RandomText(random, 8).c_str(), prepared);
    for (int i = 0; i < kFieldCount; ++i) {
      Fill(line.fields[i], line.fieldLengths[i], RandomText(random, 2));
      Fill(line.hidden[i], line.hiddenLengths[i], RandomText(random, 2));
      std::snprintf(line.hashes[i], kHashTextSize, "%08X", static_cast<unsigned>(random()));
    }
    const std::size_t length = ExpandLine(prepared, line, planned);
    PreparedTemplate withoutPlan = prepared;
    withoutPlan.plan.usable = false;
    ASSERT_EQ(ExpandLine(withoutPlan, line, stepwise), length) << prepared.text;
    if (length <= kMaxLine) {
      ASSERT_STREQ(planned, stepwise) << prepared.text;
    }
    usedPlan += prepared.plan.usable;
  }
  EXPECT_GT(usedPlan, 1000);  // the plan's path was taken often enough to be compared
}

}  // namespace
}  // namespace digestor

// SPDX-License-Identifier: MIT
#include "change_list.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "definitions.hpp"
#include "memory.hpp"

namespace texweave {
namespace {

// Checks the ordered change list by defining, redefining and removing entries, then comparing the
// whole list as one string. Order walks from Head along next and writes From=To; for each entry,
// so a single comparison covers texts, order and the end of the chain. The last test replays a
// long random run against a plain vector and map kept beside the list.
std::string Order(const ChangeList& list) {
  std::string out;
  for (const ChangeEntry* e = list.Head(); e != nullptr; e = e->next) {
    out += std::string(e->From()) + "=" + std::string(e->To()) + ";";
  }
  return out;
}

TEST(ChangeList, ARedefinedFromTextMovesToTheEndWithACountOfZero) {
  ChangeList list;
  Define(list, "a", "1");
  Define(list, "b", "2");
  Define(list, "c", "3");
  // A count other than zero on the entry about to be redefined shows whether the old count would
  // be carried over.
  list.Head()->useCount = 7;
  Define(list, "a", "4");
  EXPECT_EQ(Order(list), "b=2;c=3;a=4;");
  for (const ChangeEntry* e = list.Head(); e != nullptr; e = e->next) EXPECT_EQ(e->useCount, 0);
  Define(list, "c", std::nullopt);
  EXPECT_EQ(Order(list), "b=2;a=4;");
  Define(list, "a", std::nullopt);  // the tail moves back
  Define(list, "d", "5");
  EXPECT_EQ(Order(list), "b=2;d=5;");
  Define(list, "b", std::nullopt);  // the head moves on
  Define(list, "d", std::nullopt);
  Define(list, "zz", std::nullopt);  // removing what is not there changes nothing
  EXPECT_TRUE(list.Empty());
  Define(list, "", "blank");
  EXPECT_EQ(Order(list), "=blank;");
}

TEST(ChangeList, TakesThreeCountedRequestsPerEntry) {
  ChangeList list;
  const long before = CountedRequests();
  list.Append("from", "to");
  EXPECT_EQ(CountedRequests() - before, 3);
}

TEST(ChangeList, KeepsItsIndexInStepOverManyDefinitions) {
  // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
  std::mt19937 random(7);
  ChangeList list;
  std::map<std::string, std::string> expected;
  std::vector<std::string> order;
  for (int i = 0; i < 20000; ++i) {
    const std::string from = "k" + std::to_string(random() % 3000);
    const bool remove = random() % 3 == 0;
    // The model drops the text before either branch, because a redefinition also gives up its old
    // place and joins the end.
    std::erase(order, from);
    expected.erase(from);
    if (remove) {
      Define(list, from, std::nullopt);
    } else {
      Define(list, from, std::to_string(i));
      expected[from] = std::to_string(i);
      order.push_back(from);
    }
  }
  std::string want;
  for (const std::string& from : order) want += from + "=" + expected[from] + ";";
  EXPECT_EQ(Order(list), want);
  EXPECT_EQ(list.Size(), order.size());
}

}  // namespace
}  // namespace texweave

// SPDX-License-Identifier: MIT
#include "change_engine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "counters.hpp"
#include "date_texts.hpp"
#include "definitions.hpp"
#include "engine/tests/plain_rules.hpp"
#include "kit/replace.hpp"

namespace texweave {
namespace {

// The plain loops over the list as it stands: change application, the rules in turn, and the
// filling of references, the built-in values first. Return the line and each entry's
// replacements in list order.
std::string PlainChanges(const ChangeList& list, std::string line,
                         std::vector<std::int64_t>& counts) {
  std::vector<texweave_test::PlainRule> rules;
  for (const ChangeEntry* e = list.Head(); e != nullptr; e = e->next) {
    rules.push_back({e->From(), e->To()});
  }
  counts = texweave_test::ApplyInTurn(rules, line);
  return line;
}

// Entries are filled in list order, each over the whole line, so a value put in may hold a
// reference that a later entry fills: with "a" giving "<$b>" and then "b" giving "x", "<$a>" ends
// as "x". Counts are appended, so the caller passes an empty vector; built-in values are not
// counted.
std::string PlainReferences(const ChangeList& list, const Counters& counters,
                            const DateTexts& dates, std::string line,
                            std::vector<std::int64_t>& counts) {
  kit::ReplaceAll(line, "<$Level?>", counters.level.Text());
  kit::ReplaceAll(line, "<$Margin?>", counters.margin.Text());
  kit::ReplaceAll(line, "<$Date?>", dates.date);
  kit::ReplaceAll(line, "<$Time?>", dates.time);
  kit::ReplaceAll(line, "<$IpfTime?>", dates.ipfTime);
  kit::ReplaceAll(line, "<$IpfTimeVersion?>", dates.ipfTimeVersion);
  for (const ChangeEntry* e = list.Head(); e != nullptr; e = e->next) {
    counts.push_back(static_cast<std::int64_t>(
        kit::ReplaceAll(line, "<$" + std::string(e->From()) + ">", e->To())));
  }
  return line;
}

// Counts in list order, the order in which the plain loops give theirs, so that the two can be
// compared by index.
std::vector<std::int64_t> UseCounts(const ChangeList& list) {
  std::vector<std::int64_t> counts;
  for (const ChangeEntry* e = list.Head(); e != nullptr; e = e->next) counts.push_back(e->useCount);
  return counts;
}

TEST(ChangeEngine, AnEntryDefinedBetweenLinesServesTheNextLine) {
  ChangeList changes;
  Counters counters;
  const DateTexts dates;
  Define(changes, "a", "b");  // before the engine: it reads the list when it first needs it
  ChangeEngine engine(changes);
  std::string line = "a c\n";
  engine.ApplyChanges(line, nullptr);
  EXPECT_EQ(line, "b c\n");
  engine.Update(Define(changes, "c", "d"));
  engine.Update(Define(changes, "b", "<$c>"));  // a later entry changes what an earlier one put in
  line = "a c\n";
  engine.ApplyChanges(line, nullptr);
  EXPECT_EQ(line, "<$c> d\n");
  engine.FillReferences(counters, dates, line);  // "<$c>" is the entry "c"'s reference
  EXPECT_EQ(line, "d d\n");
  engine.Update(Define(changes, "c", std::nullopt));
  line = "<$c> c\n";
  engine.FillReferences(counters, dates, line);
  EXPECT_EQ(line, "<$c> c\n");
  line = "a c\n";
  engine.ApplyChanges(line, nullptr);
  EXPECT_EQ(line, "<$c> c\n");
  counters.level.Set(7);
  line = "<$Level?>\n";
  engine.FillReferences(counters, dates, line);
  EXPECT_EQ(line, "7\n");
  EXPECT_EQ(UseCounts(changes), (std::vector<std::int64_t>{3, 2}));
}

// Definitions and removals between lines, in both modes, on random texts: the engine must
// give every line and every count that the plain loops give over the list of that moment.
TEST(ChangeEngine, AgreesWithThePlainLoopsWhileTheListChanges) {
  std::mt19937 random(31337);
  auto uniform = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  const std::string alphabet = "ab<$>?\n ";
  auto text = [&](std::size_t maxLength) {
    std::string out(uniform(0, maxLength), 'a');
    for (char& c : out) c = alphabet[uniform(0, alphabet.size() - 1)];
    return out;
  };
  ChangeList changes;
  Counters counters;
  DateTexts dates;
  dates.date = "D";
  dates.time = "T";
  dates.ipfTime = "I";
  dates.ipfTimeVersion = "V";
  ChangeEngine engine(changes);
  for (int step = 0; step < 6000 && !HasFailure(); ++step) {
    const std::size_t action = uniform(0, 9);
    if (action < 3) {
      engine.Update(Define(changes, text(3), text(4)));
    } else if (action < 5) {
      engine.Update(Define(changes, text(3), std::nullopt));
    } else if (action == 5) {
      counters.level.Set(step);
    } else {
      const bool stopped = action > 7;
      const std::string line = (uniform(0, 3) == 0 ? "<$Level?><$a>" : "") + text(24) + "\n";
      std::vector<std::int64_t> grown;
      const std::string expected = stopped ? PlainReferences(changes, counters, dates, line, grown)
                                           : PlainChanges(changes, line, grown);
      std::vector<std::int64_t> counts = UseCounts(changes);
      for (std::size_t i = 0; i < counts.size(); ++i) counts[i] += grown[i];
      std::string got = line;
      if (stopped) {
        engine.FillReferences(counters, dates, got);
      } else {
        engine.ApplyChanges(got, nullptr);
      }
      EXPECT_EQ(got, expected) << "step " << step << (stopped ? " stopped" : " active");
      EXPECT_EQ(UseCounts(changes), counts) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace texweave

#include "rule_set.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kit/replace.hpp"

namespace texweave {
namespace {

struct Pair {
  std::string from;
  std::string to;
};

bool IsBlankLine(const std::string& line) {
  return line.find_first_not_of(" \t\n\r") == std::string::npos;
}

// The plain loop that the rule set must agree with: one replacement per rule, in turn.
std::string Reference(const std::vector<Pair>& pairs, std::string line,
                      std::vector<std::int64_t>& counts) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].from.empty()) {
      if (IsBlankLine(line)) line = pairs[i].to + "\n";
      continue;
    }
    counts[i] += static_cast<std::int64_t>(kit::ReplaceAll(line, pairs[i].from, pairs[i].to));
  }
  return line;
}

// Both ways of finding the next rule: the table of which rules can form which (short lists)
// and a new scan after every change (long lists).
std::string Fast(const std::vector<Pair>& pairs, std::string line,
                 std::vector<std::int64_t>& counts, std::size_t maxTracked) {
  std::vector<Rule> rules;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    rules.push_back({pairs[i].from, pairs[i].to, &counts[i]});
  }
  RuleSet set(maxTracked);
  set.Assign(std::move(rules));
  set.Apply(line);
  return line;
}

void ExpectAgreement(const std::vector<Pair>& pairs, const std::string& line) {
  std::vector<std::int64_t> expectedCounts(pairs.size(), 0);
  const std::string expected = Reference(pairs, line, expectedCounts);
  std::string description = "line \"" + line + "\" rules";
  for (const Pair& p : pairs) description += " [" + p.from + "->" + p.to + "]";
  for (const std::size_t maxTracked : {RuleSet::kMaxTracked, std::size_t{0}}) {
    std::vector<std::int64_t> counts(pairs.size(), 0);
    EXPECT_EQ(Fast(pairs, line, counts, maxTracked), expected) << description << " " << maxTracked;
    EXPECT_EQ(counts, expectedCounts) << description << " " << maxTracked;
  }
}

struct Case {
  std::vector<Pair> pairs;
  std::string line;
  std::string expected;
};

TEST(RuleSet, AppliesTheRulesInTurn) {
  const Case cases[] = {
      {{{"a", "b"}, {"b", "c"}}, "a\n", "c\n"},             // a later rule sees the earlier's text
      {{{"b", "c"}, {"a", "b"}}, "a\n", "b\n"},             // an earlier one does not
      {{{"aa", "b"}}, "aaaa\n", "bb\n"},                    // no overlaps
      {{{"aa", "b"}}, "aaa\n", "ba\n"},
      {{{"b", "bb"}}, "abc\n", "abbc\n"},                   // inserted text not searched again
      {{{"ab", ""}, {"ac", "X"}}, "aabc\n", "X\n"},         // a deletion joins two pieces
      {{{"", "x"}}, "   \t\n", "x\n"},                      // blank-line rule
      {{{"", "x"}}, "y\n", "y\n"},
      {{{"", ""}, {"", "z"}}, "\n", "z\n"},                 // still blank after the first fill
      {{{"", "x"}, {"", "z"}}, "\n", "x\n"},                // no longer blank after it
      {{{"x", " "}, {"", "filled"}}, "x\n", "filled\n"},    // made blank by an earlier rule
      {{{std::string("\0", 1), "N"}}, std::string("a\0b\n", 4), "aNb\n"},
      {{{"<$VER>", "2.1"}, {"2.1", "two"}}, "v <$VER>\n", "v two\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::int64_t> counts(c.pairs.size(), 0);
    EXPECT_EQ(Reference(c.pairs, c.line, counts), c.expected) << c.line;
    ExpectAgreement(c.pairs, c.line);
  }
}

TEST(RuleSet, CountsEveryReplacementAndSkipsUncountedRules) {
  std::int64_t count = 0;
  RuleSet set;
  set.Assign({{"a", "bb", &count}, {"b", "c", nullptr}});
  std::string line = "a a a\n";
  set.Apply(line);
  EXPECT_EQ(line, "cc cc cc\n");
  EXPECT_EQ(count, 3);
}

TEST(RuleSet, TellsTheObserverOfEveryChange) {
  struct Log final : RuleObserver {
    std::string text;
    void Replaced(const Rule& rule, std::string_view line) override {
      text += std::string(rule.from) + ">" + std::string(line);
    }
    void FilledBlank(const Rule& rule) override { text += "blank>" + std::string(rule.to) + "\n"; }
  } log;
  RuleSet set;
  set.Assign({{"", "x", nullptr}, {"x", "y", nullptr}, {"q", "r", nullptr}, {"y", "z", nullptr}});
  std::string line = "\n";
  set.Apply(line, &log);
  EXPECT_EQ(log.text, "blank>x\nx>y\ny>z\n");
}

TEST(RuleSet, GrowsALineWithoutLimit) {
  const std::string thousand(1000, 'b');
  RuleSet set;
  set.Assign({{"a", thousand, nullptr}, {"b", "cc", nullptr}});
  std::string line = std::string(1000, 'a') + "\n";
  set.Apply(line);
  EXPECT_EQ(line, std::string(2000000, 'c') + "\n");
}

// Random rules over a small alphabet, so that rules meet, chain, overlap and delete often.
TEST(RuleSet, AgreesWithThePlainLoopOnRandomInput) {
  std::mt19937 random(20261223);
  const std::string alphabet = std::string("ab c\t\n", 6) + std::string(1, '\0');
  auto text = [&](std::size_t maxLength) {
    std::string out(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), ' ');
    for (char& c : out) c = alphabet[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
    if (std::uniform_int_distribution<int>(0, 9)(random) == 0 && !out.empty()) {
      out[0] = alphabet[6];  // now and then a NUL byte
    }
    return out;
  };
  for (int round = 0; round < 20000; ++round) {
    // Now and then a list long enough to span several mask words or to need the rescans.
    const std::size_t size = round % 50 == 0 ? std::uniform_int_distribution<std::size_t>(60, 200)(random)
                                             : std::uniform_int_distribution<std::size_t>(1, 8)(random);
    std::vector<Pair> pairs(size);
    for (Pair& p : pairs) {
      p.from = text(3);
      p.to = text(4);
    }
    ExpectAgreement(pairs, text(30) + "\n");
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace texweave

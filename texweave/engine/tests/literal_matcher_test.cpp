// SPDX-License-Identifier: MIT
#include "engine/literal_matcher.hpp"

#include "engine/first_look.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace texweave {

// The form's name in the names and messages of the tests.
void PrintTo(LookForm form, std::ostream* out) { *out << LookName(form); }

namespace {

using Hits = std::vector<std::pair<std::size_t, std::uint32_t>>;

// The hits of Scan, which ScanWithRoom must find too, over a copy of `text` whose room holds
// the bytes of `text` again, as the stale bytes behind a line in a block may.
Hits ScanAll(const LiteralMatcher& matcher, std::string_view text) {
  Hits hits;
  matcher.Scan(text, [&](std::size_t start, std::uint32_t id) { hits.emplace_back(start, id); });
  std::string roomy(text);
  for (std::size_t k = 0; k < LiteralMatcher::kScanRoom; ++k) {
    roomy.push_back(text.empty() ? 'a' : text[k % text.size()]);
  }
  Hits roomyHits;
  matcher.ScanWithRoom(
      std::string_view(roomy).substr(0, text.size()),
      [&](std::size_t start, std::uint32_t id) { roomyHits.emplace_back(start, id); });
  EXPECT_EQ(roomyHits, hits) << "with room behind the text";
  return hits;
}

// Every start of every live text, by brute force, in the order of starts and then of adding.
Hits Expected(const std::vector<std::pair<std::string, std::uint32_t>>& texts,
              std::string_view text) {
  Hits hits;
  for (std::size_t start = 0; start < text.size(); ++start) {
    for (std::size_t length = 1; start + length <= text.size(); ++length) {
      for (const auto& [t, id] : texts) {
        if (t == text.substr(start, length)) hits.emplace_back(start, id);
      }
    }
  }
  return hits;
}

// Hits sorted by start, then by id: the matcher's order among texts that start together is
// by length, which the brute force does not promise to keep for equal lengths.
Hits Sorted(Hits hits) {
  std::sort(hits.begin(), hits.end());
  return hits;
}

// Every occurrence of every one of `texts` in `line`, found text by text, sorted: for lines too
// long for the brute force.
Hits FoundTextByText(const std::vector<std::pair<std::string, std::uint32_t>>& texts,
                     const std::string& line) {
  Hits hits;
  for (const auto& [text, id] : texts) {
    for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) {
      hits.emplace_back(at, id);
    }
  }
  return Sorted(hits);
}

// A text of `minLength` to `maxLength` bytes drawn from `alphabet`.
std::string RandomText(std::mt19937& random, std::string_view alphabet, std::size_t minLength,
                       std::size_t maxLength) {
  std::string out(std::uniform_int_distribution<std::size_t>(minLength, maxLength)(random), 'a');
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (char& c : out) c = alphabet[pick(random)];
  return out;
}

// The tests of the matcher run with every form of the first look that the processor has.
class LiteralMatcherTest : public ::testing::TestWithParam<LookForm> {
 protected:
  void SetUp() override {
    widest_ = ChosenLook().form;
    ASSERT_TRUE(ChooseLook(GetParam()));
  }
  void TearDown() override { ChooseLook(widest_); }

 private:
  LookForm widest_ = LookForm::kPortable;
};

INSTANTIATE_TEST_SUITE_P(Forms, LiteralMatcherTest, ::testing::ValuesIn(LookForms()),
                         [](const ::testing::TestParamInfo<LookForm>& form) {
                           std::string name = LookName(form.param);
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST_P(LiteralMatcherTest, FindsEveryOccurrenceOfTextsOfEveryLength) {
  LiteralMatcher matcher;
  // One, two, three (short), four to seven and eight or more bytes: each has its own table.
  const std::vector<std::pair<std::string, std::uint32_t>> texts = {
      {"a", 1},       {"ab", 2},       {"abc", 3},        {"abcd", 4},
      {"bcdefgh", 5}, {"abcdefgh", 6}, {"abcdefghij", 7}, {std::string("\0x", 2), 8},
      {"\n", 9},      {"hij", 10}};
  for (const auto& [text, id] : texts) matcher.Add(text, id);
  const std::vector<std::string> lines = {"abcdefghij\n", "xxabcdefghijabcd",         "a", "ab",
                                          "hij",          std::string("a\0xb\0x", 6), "",  "zzzz"};
  for (const std::string& line : lines) {
    EXPECT_EQ(Sorted(ScanAll(matcher, line)), Sorted(Expected(texts, line))) << line;
  }
  matcher.Settle();
  EXPECT_EQ(Sorted(ScanAll(matcher, "abcdefghij\n")), Sorted(Expected(texts, "abcdefghij\n")));
  EXPECT_EQ(matcher.LongestText(), 10u);
}

TEST_P(LiteralMatcherTest, SharedTextsRemovalsAndJoins) {
  LiteralMatcher matcher;
  matcher.Add("ab", 1);
  matcher.Add("ab", 2);
  matcher.Add("b", 3);
  EXPECT_EQ(ScanAll(matcher, "abab"), (Hits{{0, 1}, {0, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 3}}));
  matcher.Remove("ab", 1);
  matcher.Remove("ab", 7);  // not there: nothing happens
  matcher.Remove("zz", 2);
  EXPECT_EQ(ScanAll(matcher, "ab"), (Hits{{0, 2}, {1, 3}}));
  EXPECT_TRUE(matcher.Joins('a', 'b'));
  EXPECT_FALSE(matcher.Joins('b', 'a'));
  matcher.Remove("ab", 2);
  matcher.Remove("b", 3);
  EXPECT_TRUE(matcher.Empty());
  EXPECT_EQ(ScanAll(matcher, "ab"), Hits{});
  matcher.Add("ab", 4);  // a removed text can come back
  EXPECT_EQ(ScanAll(matcher, "xab"), (Hits{{1, 4}}));
}

// The few texts' groups follow their first bytes between scans: a new first byte gets a group,
// a byte whose texts of one byte alone went to the look's set gets one once a longer text
// begins with it, and it goes back to the set when that text goes.
TEST_P(LiteralMatcherTest, FewTextsRegroupAsTheirFirstBytesChange) {
  LiteralMatcher matcher;
  std::vector<std::pair<std::string, std::uint32_t>> live;
  const auto add = [&](const char* text, std::uint32_t id) {
    matcher.Add(text, id);
    live.emplace_back(text, id);
  };
  const auto remove = [&](const char* text, std::uint32_t id) {
    matcher.Remove(text, id);
    live.erase(
        std::find(live.begin(), live.end(), std::pair<std::string, std::uint32_t>(text, id)));
  };
  const std::string line = "(x) ab; abc def (ghi) d; de";
  const auto expect = [&](const char* step) {
    EXPECT_EQ(Sorted(ScanAll(matcher, line)), Sorted(Expected(live, line))) << step;
  };
  add("abc", 0);
  add("(", 1);
  expect("a word and a byte of the set");
  add("def", 2);
  add(";", 3);
  expect("a new first byte and a new byte of the set");
  add("(x", 4);
  expect("a byte of the set that a longer text now begins with");
  remove("(x", 4);
  remove("abc", 0);
  add("ghi", 5);
  add("de", 6);
  expect("first bytes gone and come");
}

// Random texts added and removed between scans, over a small alphabet so that they share
// prefixes and overlap; every way of compacting must report what the brute force finds, with
// texts of every length and with none shorter than four bytes, where many texts are found
// from the node four bytes down.
TEST_P(LiteralMatcherTest, AgreesWithBruteForceWhileTextsComeAndGo) {
  std::mt19937 random(424242);
  const std::string alphabet = std::string("abc\0\n", 5);
  auto text = [&](std::size_t minLength, std::size_t maxLength) {
    return RandomText(random, alphabet, minLength, maxLength);
  };
  for (const std::size_t shortest : {std::size_t{1}, std::size_t{4}}) {
    for (const std::size_t limit :
         {thresholds::kCompactLimit, std::size_t{0}, LiteralMatcher::kNeverCompact}) {
      LiteralMatcher matcher(limit);
      std::vector<std::pair<std::string, std::uint32_t>> live;
      std::uint32_t nextId = 0;
      for (int step = 0; step < 3000 && !HasFailure(); ++step) {
        const int action = std::uniform_int_distribution<int>(0, 9)(random);
        if (action < 4) {
          live.emplace_back(text(shortest, 11), nextId++);
          matcher.Add(live.back().first, live.back().second);
        } else if (action < 6 && !live.empty()) {
          const std::size_t at =
              std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random);
          matcher.Remove(live[at].first, live[at].second);
          live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (action == 6) {
          matcher.Settle();
        } else {
          const std::string line = text(0, 40);
          EXPECT_EQ(Sorted(ScanAll(matcher, line)), Sorted(Expected(live, line)))
              << "shortest " << shortest << " limit " << limit << " step " << step;
        }
      }
    }
  }
}

// Many texts whose nodes have children of every byte value, added in random order so that
// each node's children outgrow their room again and again, and some removed.
TEST(LiteralMatcher, NodesWithChildrenOfEveryByteAgreeWithBruteForce) {
  std::mt19937 random(2718);
  LiteralMatcher matcher;
  std::vector<std::pair<std::string, std::uint32_t>> texts;
  for (unsigned b = 0; b < 256; ++b) {
    texts.emplace_back(std::string("q") + static_cast<char>(b), b);
    texts.emplace_back(std::string("xyzw") + static_cast<char>(b) + "v", 256 + b);
  }
  std::shuffle(texts.begin(), texts.end(), random);
  for (const auto& [text, id] : texts) matcher.Add(text, id);
  for (std::size_t k = 0; k < texts.size(); k += 7) matcher.Remove(texts[k].first, texts[k].second);
  std::vector<std::pair<std::string, std::uint32_t>> live;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (k % 7 != 0) live.push_back(texts[k]);
  }
  // Lines of the texts' pieces and bytes of every value.
  const std::vector<std::string> pieces = {"q", "xyzw", "v"};
  for (int scan = 0; scan < 300 && !HasFailure(); ++scan) {
    std::string line;
    while (line.size() < 60) {
      const unsigned pick = std::uniform_int_distribution<unsigned>(0, 258)(random);
      line += pick < 256 ? std::string(1, static_cast<char>(pick)) : pieces[pick - 256];
    }
    EXPECT_EQ(Sorted(ScanAll(matcher, line)), Sorted(Expected(live, line))) << "scan " << scan;
  }
}

// Many texts of the lengths of each table of the start tables alone and of some together, so
// that every combination of tables that the scan chooses is taken: 1-3 bytes, 4-7, 8 or more.
TEST(LiteralMatcher, ManyTextsOfEachCombinationOfLengthsAgreeWithBruteForce) {
  struct Lengths {
    std::size_t shortest;
    std::size_t longest;
  };
  const std::vector<std::vector<Lengths>> cases = {{{1, 3}},
                                                   {{4, 7}},
                                                   {{8, 16}},
                                                   {{1, 3}, {4, 7}},
                                                   {{1, 3}, {8, 16}},
                                                   {{4, 7}, {8, 16}},
                                                   {{1, 3}, {4, 7}, {8, 16}}};
  std::mt19937 random(31);
  const std::string alphabet = std::string("ab\0\n", 4);
  for (const std::vector<Lengths>& lengths : cases) {
    LiteralMatcher matcher;
    std::vector<std::pair<std::string, std::uint32_t>> live;
    for (std::uint32_t id = 0; id < 100; ++id) {
      const Lengths& range = lengths[id % lengths.size()];
      live.emplace_back(RandomText(random, alphabet, range.shortest, range.longest), id);
      matcher.Add(live.back().first, live.back().second);
    }
    for (int scan = 0; scan < 60 && !HasFailure(); ++scan) {
      if (scan == 30) matcher.Settle();
      const std::string line = RandomText(random, alphabet, 0, 90);
      EXPECT_EQ(Sorted(ScanAll(matcher, line)), Sorted(Expected(live, line)))
          << "lengths from " << lengths.front().shortest << " to " << lengths.back().longest
          << ", scan " << scan;
    }
  }
}

// Texts of each length arriving one by one after a Settle, as in-line definitions bring them,
// some removed in between: each start table outgrows the size it was made for again and
// again, and every text marked before it grew must still be found after.
TEST(LiteralMatcher, StartTablesThatGrowKeepFindingEveryText) {
  std::mt19937 random(99);
  const std::string alphabet = "abcdefghijklmnop";
  LiteralMatcher matcher;
  EXPECT_FALSE(matcher.Joins('a', 'b'));  // no table yet
  std::vector<std::pair<std::string, std::uint32_t>> live;
  const auto add = [&](std::uint32_t id) {
    const bool mid = id % 3 == 0;
    live.emplace_back(RandomText(random, alphabet,
                                 id % 10 == 1 ? 2
                                 : mid        ? 4
                                              : 8,
                                 mid ? 7 : 14),
                      id);
    matcher.Add(live.back().first, live.back().second);
  };
  const auto expected = [&](const std::string& line) { return FoundTextByText(live, line); };
  std::uint32_t id = 0;
  for (; id < 80; ++id) add(id);
  matcher.Settle();
  for (; id < 3000 && !HasFailure(); ++id) {
    add(id);
    if (id % 7 == 0) {
      const std::size_t at = std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random);
      matcher.Remove(live[at].first, live[at].second);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (id % 50 != 0) continue;
    // A line of some live texts, the oldest among them, with a byte between each two.
    std::string line = live.front().first;
    for (int k = 0; k < 6; ++k) {
      line += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
      line += live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random)].first;
    }
    EXPECT_EQ(Sorted(ScanAll(matcher, line)), expected(line)) << "after text " << id;
  }
}

// Few texts, so that the first look by the first three bytes is taken, over many first bytes,
// NUL and bytes above 127 among them; lines of every length up to many four-position steps,
// so that texts begin at every place in a step, in the last one and at the last byte.
TEST_P(LiteralMatcherTest, FewTextsOfManyFirstBytesAgreeWithBruteForce) {
  std::mt19937 random(7);
  std::string alphabet = std::string("\0\n ;(", 5);
  for (unsigned char c = 'a'; c <= 'p'; ++c) alphabet += static_cast<char>(c);
  alphabet += "\x80\xff\xc3";
  auto text = [&](std::size_t minLength, std::size_t maxLength) {
    return RandomText(random, alphabet, minLength, maxLength);
  };
  for (int round = 0; round < 200 && !HasFailure(); ++round) {
    LiteralMatcher matcher;
    std::vector<std::pair<std::string, std::uint32_t>> live;
    const std::size_t count =
        std::uniform_int_distribution<std::size_t>(1, thresholds::kMostFewTexts)(random);
    for (std::uint32_t id = 0; id < count; ++id) {
      live.emplace_back(text(1, id % 3 == 0 ? 1 : 9), id);
      matcher.Add(live.back().first, live.back().second);
    }
    if (round % 2 == 1) matcher.Settle();
    for (int scan = 0; scan < 20; ++scan) {
      const std::string line = text(0, 70);
      EXPECT_EQ(Sorted(ScanAll(matcher, line)), Sorted(Expected(live, line)))
          << "round " << round << " scan " << scan;
    }
  }
}

// Many texts whose last bytes are rare (`@`, `$`, a control byte) are looked for by those
// bytes, of every length from one byte on, with lines of every length up to several looks
// that hold them where they may begin before the line or overlap: the path must find what
// the brute force does. A text that ends in a common byte sends the scan back to the start
// tables, and its removal brings the rare ends back; lines that hold a rare byte at nearly
// every position make the scan give way to the start tables until the next change.
TEST_P(LiteralMatcherTest, ManyTextsWithRareLastBytesAgreeWithBruteForce) {
  std::mt19937 random(5);
  const std::string alphabet = std::string("ab\0\n", 4);
  const std::string ends = std::string("@$\x01", 3);
  LiteralMatcher matcher;
  std::vector<std::pair<std::string, std::uint32_t>> live;
  for (std::uint32_t id = 0; id < 120; ++id) {
    std::string text = RandomText(random, alphabet, 0, id % 4 == 0 ? 2 : 11);
    text += ends[id % ends.size()];
    live.emplace_back(text, id);
    matcher.Add(text, id);
  }
  const std::string lineBytes = alphabet + ends;
  const auto expected = [&](const std::string& line) { return FoundTextByText(live, line); };
  const auto agree = [&](const char* when) {
    for (int scan = 0; scan < 40 && !HasFailure(); ++scan) {
      std::string line = RandomText(random, lineBytes, 0, static_cast<std::size_t>(1 + 3 * scan));
      if (scan % 3 == 0) line += live[static_cast<std::size_t>(scan) % live.size()].first;
      EXPECT_EQ(Sorted(ScanAll(matcher, line)), expected(line)) << when;
    }
  };
  EXPECT_TRUE(matcher.LooksByRareEnds());
  agree("rare ends");
  matcher.Settle();
  EXPECT_TRUE(matcher.LooksByRareEnds());
  agree("rare ends, settled");

  live.emplace_back("b\n@a", 500);
  matcher.Add(live.back().first, live.back().second);
  EXPECT_FALSE(matcher.LooksByRareEnds());
  agree("one common last byte");
  matcher.Remove("b\n@a", 500);
  live.pop_back();
  EXPECT_TRUE(matcher.LooksByRareEnds());
  agree("the common last byte removed");
  for (int k = 0; k < 30; ++k) {
    matcher.Remove(live.back().first, live.back().second);
    live.pop_back();
  }
  EXPECT_TRUE(matcher.LooksByRareEnds());
  agree("texts removed");

  // A rare byte at every second position: more positions to check than the path pays for.
  std::string line;
  for (int k = 0; k < 2000; ++k) line += k % 2 == 0 ? '@' : 'a';
  for (std::size_t scanned = 0; scanned <= thresholds::kRareTrialBytes; scanned += line.size()) {
    EXPECT_EQ(Sorted(ScanAll(matcher, line)), expected(line));
  }
  EXPECT_FALSE(matcher.LooksByRareEnds());
  agree("given way");
  matcher.Add("a$", 600);
  live.emplace_back("a$", 600);
  EXPECT_TRUE(matcher.LooksByRareEnds());
  agree("chosen again after a change");
}

}  // namespace
}  // namespace texweave

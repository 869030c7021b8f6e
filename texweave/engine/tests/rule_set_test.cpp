// SPDX-License-Identifier: MIT
#include "engine/rule_set.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "plain_rules.hpp"

namespace texweave {
namespace {

struct Pair {
  std::string from;
  std::string to;
};

// The line as the plain loop leaves it; each rule's replacements are added to `counts`.
std::string Reference(const std::vector<Pair>& pairs, std::string line,
                      std::vector<std::int64_t>& counts) {
  std::vector<texweave_test::PlainRule> rules;
  for (const Pair& p : pairs) rules.push_back({p.from, p.to});
  const std::vector<std::int64_t> found = texweave_test::ApplyInTurn(rules, line);
  for (std::size_t i = 0; i < found.size(); ++i) counts[i] += found[i];
  return line;
}

// The rules given all at once (the matcher laid out for many lines) or appended one by one.
void Fill(RuleSet& set, const std::vector<Pair>& pairs, std::vector<std::int64_t>& counts,
          bool allAtOnce) {
  std::vector<Rule> rules;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    rules.push_back({pairs[i].from, pairs[i].to, &counts[i]});
  }
  if (allAtOnce) {
    set.Assign(std::move(rules));
  } else {
    for (const Rule& rule : rules) set.Append(rule);
  }
}

// The line as Apply leaves it, or, `rewritten`, as RewriteLine and ApplyFound leave it.
std::string Fast(const std::vector<Pair>& pairs, std::string line,
                 std::vector<std::int64_t>& counts, bool allAtOnce, bool rewritten) {
  RuleSet set;
  Fill(set, pairs, counts, allAtOnce);
  if (!rewritten) {
    set.Apply(line);
    return line;
  }
  std::string out = "left over";
  switch (set.RewriteLine(line, out)) {
    case RuleSet::Rewrite::kUntouched: return line;
    case RuleSet::Rewrite::kWritten: return out;
    case RuleSet::Rewrite::kApplyFound: set.ApplyFound(line); return line;
  }
  return "unreached";
}

void ExpectAgreement(const std::vector<Pair>& pairs, const std::string& line) {
  std::vector<std::int64_t> expectedCounts(pairs.size(), 0);
  const std::string expected = Reference(pairs, line, expectedCounts);
  std::string description = "line \"" + line + "\" rules";
  for (const Pair& p : pairs) description += " [" + p.from + "->" + p.to + "]";
  for (const bool allAtOnce : {true, false}) {
    for (const bool rewritten : {false, true}) {
      std::vector<std::int64_t> counts(pairs.size(), 0);
      EXPECT_EQ(Fast(pairs, line, counts, allAtOnce, rewritten), expected)
          << description << " " << allAtOnce << rewritten;
      EXPECT_EQ(counts, expectedCounts) << description << " " << allAtOnce << rewritten;
    }
  }
}

struct Case {
  std::vector<Pair> pairs;
  std::string line;
  std::string expected;
};

TEST(RuleSet, AppliesTheRulesInTurn) {
  const Case cases[] = {
      {{{"a", "b"}, {"b", "c"}}, "a\n", "c\n"},  // a later rule sees the earlier's text
      {{{"b", "c"}, {"a", "b"}}, "a\n", "b\n"},  // an earlier one does not
      {{{"aa", "b"}}, "aaaa\n", "bb\n"},         // no overlaps
      {{{"aa", "b"}}, "aaa\n", "ba\n"},
      {{{"b", "bb"}}, "abc\n", "abbc\n"},            // inserted text not searched again
      {{{"ab", ""}, {"ac", "X"}}, "aabc\n", "X\n"},  // a deletion joins two pieces
      {{{"", "x"}}, "   \t\n", "x\n"},               // blank-line rule
      {{{"", "x"}}, "y\n", "y\n"},
      {{{"", ""}, {"", "z"}}, "\n", "z\n"},               // still blank after the first fill
      {{{"", "x"}, {"", "z"}}, "\n", "x\n"},              // no longer blank after it
      {{{"x", " "}, {"", "filled"}}, "x\n", "filled\n"},  // made blank by an earlier rule
      {{{std::string("\0", 1), "N"}}, std::string("a\0b\n", 4), "aNb\n"},
      {{{"<$VER>", "2.1"}, {"2.1", "two"}}, "v <$VER>\n", "v two\n"},
      // "c" is formed into "cde" by the text that an earlier change put after it
      {{{"b", "de"}, {"a", "c"}, {"cde", "X"}}, "abx\n", "Xx\n"},
      {{{"b", ""}, {"a", "c"}, {"cd", "X"}}, "abd\n", "X\n"},
      // "aaaaaaaaa" is formed across three insertions, past where the line first ended
      {{{"a", "aaa"}, {"aaaaaaaaa", "b"}}, "aaa\n", "b\n"},
      // a To text that agrees with a later From text at hundreds of offsets
      {{{"b", std::string(300, 'a')}, {"aaa", "c"}}, "b\n", std::string(100, 'c') + "\n"},
      // "dc" is formed by two changes side by side, of which the later one's rule came first,
      // in a line whose occurrences of "xy" and "yz" overlap
      {{{"b", "c"}, {"a", "d"}, {"dc", "X"}, {"xy", "1"}, {"yz", "2"}}, "ab-xyz\n", "X-1z\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::int64_t> counts(c.pairs.size(), 0);
    EXPECT_EQ(Reference(c.pairs, c.line, counts), c.expected) << c.line;
    ExpectAgreement(c.pairs, c.line);
    // And as a set of many rules, with rules after them whose From texts never occur.
    std::vector<Pair> many = c.pairs;
    for (int k = 0; k < 70; ++k) many.push_back({"#" + std::to_string(k) + "#", "z"});
    ExpectAgreement(many, c.line);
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

// An output buffer that holds `room` bytes in all, none once `room` is 0.
class Output {
 public:
  explicit Output(std::size_t room) : room_(room) {}
  char* Reserve(std::size_t size) {
    if (room_ == 0 || bytes_.size() + size > room_) return nullptr;
    reserved_ = bytes_.size();
    bytes_.resize(reserved_ + size + kCopyBlock, '\x7f');
    return bytes_.data() + reserved_;
  }
  void Commit(std::size_t size) { bytes_.resize(reserved_ + size); }
  bool Write(std::string_view bytes) {
    bytes_.append(bytes);
    return true;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::size_t room_;
  std::size_t reserved_ = 0;
  std::string bytes_;
};
static_assert(LineOutput<Output>);

// Each way through the door: a line no rule touches, one rewritten in one pass, one whose
// rules form a later From text, and a blank-line rule, each into an output with room, one
// that has none, and with blank-line removal on; what the line becomes is what Apply makes.
TEST(RuleSet, TellsWhatBecameOfALineTakenThroughItsDoor) {
  using Fate = RuleSet::LineFate;
  const struct {
    std::vector<Pair> pairs;
    std::string line;
    Fate withRoom;
    Fate withoutRoom;
    Fate mayLeaveOut;
  } cases[] = {
      {{{"a", "b"}}, "xyz\n", Fate::kWritten, Fate::kUnchanged, Fate::kWritten},
      {{{"a", "b"}}, "xaz\n", Fate::kWritten, Fate::kChanged, Fate::kChanged},
      {{{"a", "b"}, {"bz", "c"}}, "xaz\n", Fate::kChanged, Fate::kChanged, Fate::kChanged},
      {{{"", "filled"}}, "xyz\n", Fate::kWritten, Fate::kUnchanged, Fate::kWritten},
      {{{"y", " "}, {"", "filled"}}, "y\n", Fate::kChanged, Fate::kChanged, Fate::kChanged},
  };
  for (const auto& c : cases) {
    std::vector<std::int64_t> counts(c.pairs.size(), 0);
    const std::string expected = Reference(c.pairs, c.line, counts);
    std::string roomy = c.line + std::string(kCopyBlock, '\0');
    const std::string_view line(roomy.data(), c.line.size());
    for (const auto& [room, mayLeaveOut, fate] :
         {std::tuple{std::size_t{100}, false, c.withRoom},
          std::tuple{std::size_t{0}, false, c.withoutRoom},
          std::tuple{std::size_t{100}, true, c.mayLeaveOut}}) {
      std::vector<std::int64_t> got(c.pairs.size(), 0);
      RuleSet set;
      Fill(set, c.pairs, got, true);
      Output output(room);
      std::string changed = "left over";
      EXPECT_EQ(set.TakeLine(line, output, changed, mayLeaveOut), fate) << c.line << room;
      const std::string result = fate == Fate::kWritten   ? output.Bytes()
                                 : fate == Fate::kChanged ? changed
                                                          : c.line;
      EXPECT_EQ(result, expected) << c.line << room << mayLeaveOut;
      EXPECT_EQ(got, counts) << c.line << room << mayLeaveOut;
      if (fate != Fate::kWritten) {
        EXPECT_EQ(output.Bytes(), "");
      }
    }
  }
}

// Random texts over a small alphabet, so that rules meet, chain, overlap and delete often; now
// and then a NUL byte, and now and then a long text, for every table of the matcher.
class RandomTexts {
 public:
  explicit RandomTexts(std::uint32_t seed) : random_(seed) {}
  // With `mayBeLong`, one text in eight may be up to nine bytes longer.
  std::string Text(std::size_t maxLength, bool mayBeLong = false) {
    if (mayBeLong && Chance(8)) maxLength += 9;
    std::string out(Uniform(0, maxLength), ' ');
    for (char& c : out) c = kAlphabet[Uniform(0, 4)];
    if (Chance(10) && !out.empty()) out[0] = '\0';
    return out;
  }
  // A text of letters that Text never draws.
  std::string Foreign(std::size_t maxLength) {
    std::string out(Uniform(0, maxLength), ' ');
    for (char& c : out) c = static_cast<char>('X' + Uniform(0, 2));
    return out;
  }
  std::size_t Uniform(std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random_);
  }
  bool Chance(std::size_t oneIn) { return Uniform(1, oneIn) == 1; }

 private:
  static constexpr char kAlphabet[] = "ab c\t";
  std::mt19937 random_;
};

// `size` rules of short random texts. With `foreign`, most To texts are of letters that no
// From text holds: no rule can then form another's From text.
std::vector<Pair> RandomPairs(RandomTexts& random, std::size_t size, bool foreign) {
  std::vector<Pair> pairs(size);
  for (Pair& p : pairs) {
    p.from = random.Text(3, true);
    p.to = foreign && !random.Chance(4) ? random.Foreign(4) : random.Text(4);
  }
  return pairs;
}

TEST(RuleSet, AgreesWithThePlainLoopOnRandomInput) {
  RandomTexts random(20261223);
  for (int round = 0; round < 20000; ++round) {
    // Now and then a list far longer than a line has rules that occur in it.
    const std::size_t size = round % 50 == 0 ? random.Uniform(60, 200) : random.Uniform(1, 8);
    // Every other round the To texts are mostly foreign, and the line is written in one pass.
    const std::vector<Pair> pairs = RandomPairs(random, size, round % 2 == 1);
    ExpectAgreement(pairs, random.Text(30) + "\n");
    if (HasFailure()) break;
  }
}

// Short texts over two letters, and lines made of From texts side by side, so that a To text
// often forms a later From text with the bytes beside it, and those bytes are often another
// change's To text of another length: the one-pass write must see every text so formed. In
// every fourth round, among the rules stand many more whose From texts never occur, which
// make it a set of many rules.
TEST(RuleSet, AgreesWithThePlainLoopWhereToTextsFormLaterFromTexts) {
  std::mt19937 random(5);
  const auto uniform = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  const auto draw = [&](std::size_t low, std::size_t high) {
    std::string out(uniform(low, high), 'a');
    for (char& c : out) c = "ab"[uniform(0, 1)];
    return out;
  };
  for (int round = 0; round < 20000 && !HasFailure(); ++round) {
    std::vector<Pair> pairs(uniform(2, 5));
    for (Pair& p : pairs) {
      p.from = draw(1, 4);
      p.to = draw(0, 2);
    }
    std::string line;
    for (std::size_t piece = uniform(2, 8); piece > 0; --piece) {
      line += uniform(0, 2) == 0 ? draw(1, 2) : pairs[uniform(0, pairs.size() - 1)].from;
    }
    if (round % 4 == 1) {
      for (int k = 0; k < 70; ++k) {
        const auto at = static_cast<std::ptrdiff_t>(uniform(0, pairs.size()));
        pairs.insert(pairs.begin() + at, Pair{"x" + std::to_string(k) + "y", "z"});
      }
    }
    ExpectAgreement(pairs, line + "\n");
  }
}

// Lines past the length from which the scan keeps fewer occurrences: with occurrences side by
// side, so that it keeps only each rule's first, and far apart, so that the line is still
// written in one pass.
TEST(RuleSet, AgreesWithThePlainLoopOnLongLines) {
  RandomTexts random(4242);
  for (int round = 0; round < 40 && !HasFailure(); ++round) {
    const std::size_t size = round % 4 == 0 ? random.Uniform(60, 120) : random.Uniform(1, 8);
    const std::vector<Pair> pairs = RandomPairs(random, size, round % 2 == 1);
    std::string line;
    const std::size_t gap = round % 3 == 0 ? 40 : 0;  // bytes of no From text between pieces
    while (line.size() < 70000) line += random.Text(8) + std::string(gap, 'Y');
    ExpectAgreement(pairs, line + "\n");
  }
}

// Lines that every rule changes all along, each rule's To text holding the next rule's From
// text: the checks after each change would cost more than the rules they skip, and the line
// is taken rule by rule, with the same result, counts and changes told.
TEST(RuleSet, TakesALineRuleByRuleWhereItsChecksWouldCostMore) {
  struct Log final : RuleObserver {
    std::string text;
    void Replaced(const Rule& rule, std::string_view line) override {
      text += std::string(rule.from) + ">" + std::to_string(line.size()) + ";";
    }
    void FilledBlank(const Rule& rule) override { text += "blank>" + std::string(rule.to) + ";"; }
  };
  for (const std::size_t rules :
       {std::size_t{20}, std::size_t{64}, std::size_t{65}, std::size_t{130}}) {
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < rules; ++i) {
      const std::string mark = "<" + std::to_string(i) + ">";
      const std::string next = "<" + std::to_string(i + 1) + ">";
      pairs.push_back({mark, i % 32 == 0 ? next + "-" + next : next});
      if (i == rules / 2) pairs.push_back({"", "never blank"});
    }
    std::string line;
    while (line.size() < 20000) line += "<0> x ";
    line += "\n";
    ExpectAgreement(pairs, line);

    // The changes as the plain loop makes them: each rule that changed the line, and its
    // length then.
    std::string expected;
    std::string plain = line;
    for (const Pair& p : pairs) {
      const texweave_test::PlainRule rule{p.from, p.to};
      if (texweave_test::ApplyInTurn({&rule, 1}, plain).front() != 0) {
        expected += p.from + ">" + std::to_string(plain.size()) + ";";
      }
    }
    std::vector<Rule> list;
    for (const Pair& p : pairs) list.push_back({p.from, p.to, nullptr});
    Log got;
    RuleSet set;
    set.Assign(list);
    std::string changed = line;
    set.Apply(changed, &got);
    EXPECT_EQ(changed, plain) << rules;
    EXPECT_EQ(got.text, expected) << rules;
  }
}

// Runs of lines through the door for runs, against the plain loop on each line in turn: lines
// no rule touches, lines written in one pass, lines whose To texts form later From texts or
// whose occurrences overlap (left out of the one pass), bare newlines, matches at the first
// and last bytes of the run, and a To text longer than the output's room, written through Write.
TEST(RuleSet, TakesARunOfLinesAsThePlainLoopTakesEachLine) {
  RandomTexts random(917);
  for (int round = 0; round < 6000 && !HasFailure(); ++round) {
    std::vector<Pair> pairs = RandomPairs(random, random.Uniform(1, 8), round % 2 == 1);
    for (Pair& p : pairs) {
      if (p.from.empty()) p.from = "a";  // no blank-line rule
    }
    if (round % 7 == 0) pairs.push_back({"ab", std::string(300, 'Z')});
    if (round % 5 == 0) pairs.push_back({"Q", "a"});  // forms a later From text
    // Past the rules whose forms are known, where each line that a change touches is taken
    // as ApplyFound takes it; "Q" still forms a later From text.
    if (round % 4 == 3) {
      while (pairs.size() <= thresholds::kMostRulesWithKnownForms) {
        pairs.push_back({random.Text(3, true) + "c", random.Text(4)});
      }
    }
    std::string run;
    std::string expected;
    std::vector<std::int64_t> expectedCounts(pairs.size(), 0);
    for (std::size_t lines = random.Uniform(1, 12); lines > 0; --lines) {
      std::string line = random.Chance(6) ? "\n" : random.Text(20) + "Q" + random.Text(8) + "\n";
      if (random.Chance(3)) line = pairs[random.Uniform(0, pairs.size() - 1)].from + line;
      run += line;
      expected += Reference(pairs, line, expectedCounts);
    }
    std::string roomy = run + std::string(kCopyBlock, '\0');
    const std::string_view view(roomy.data(), run.size());
    for (const std::size_t room : {std::size_t{1} << 20, std::size_t{0}}) {
      std::vector<std::int64_t> counts(pairs.size(), 0);
      RuleSet set;
      Fill(set, pairs, counts, round % 3 != 0);
      ASSERT_TRUE(set.TakesRuns());
      Output output(room);
      std::string changed;
      EXPECT_TRUE(set.TakeRun(view, output, changed));
      EXPECT_EQ(output.Bytes(), expected) << run << room;
      EXPECT_EQ(counts, expectedCounts) << run << room;
    }
  }
}

// Runs are taken only where every occurrence lies within one line and a bare newline meets
// no rule: no From text with a newline, no blank-line rule.
TEST(RuleSet, TakesRunsOnlyWhereEachLineStandsAlone) {
  const std::vector<std::vector<Pair>> none = {{{"a", "b"}, {"x\ny", "z"}},
                                               {{"a", "b"}, {"", "filled"}}};
  for (const auto& pairs : none) {
    std::vector<std::int64_t> counts(pairs.size(), 0);
    RuleSet set;
    Fill(set, pairs, counts, true);
    EXPECT_FALSE(set.TakesRuns()) << pairs.back().from;
    set.Remove(1);
    EXPECT_TRUE(set.TakesRuns()) << pairs.back().from;
  }
}

// A To text that holds a later From text goes into the one pass as the later rules leave it,
// with their replacements counted, and follows them as they are removed or given new To texts.
TEST(RuleSet, WritesInOnePassWhatLaterRulesMakeOfAToText) {
  std::vector<std::int64_t> counts(3, 0);
  RuleSet set;
  const RuleSet::Handle first = set.Append({"struct", "record", &counts[0]});
  const RuleSet::Handle second = set.Append({"record", "rec", &counts[1]});
  set.Append({"ec", "EC", &counts[2]});
  const auto pass = [&](const std::string& line) {
    std::string out;
    EXPECT_EQ(set.RewriteLine(line, out), RuleSet::Rewrite::kWritten) << line;
    return out;
  };
  EXPECT_EQ(pass("struct a; struct b;\n"), "rEC a; rEC b;\n");
  EXPECT_EQ(counts, (std::vector<std::int64_t>{2, 2, 2}));
  set.SetTo(second, "reco");
  EXPECT_EQ(pass("struct a;\n"), "rECo a;\n");
  set.Remove(second);
  EXPECT_EQ(pass("struct a;\n"), "rECord a;\n");
  set.SetTo(first, "sect");
  EXPECT_EQ(pass("struct a;\n"), "sECt a;\n");
  EXPECT_EQ(counts, (std::vector<std::int64_t>{5, 3, 5}));
  // Where a later From text may form across the ends of the text, the line is not planned.
  std::string out;
  EXPECT_EQ(set.RewriteLine("struct\n", out), RuleSet::Rewrite::kWritten);
  set.Append({"tx", "T", nullptr});
  EXPECT_EQ(set.RewriteLine("structx\n", out), RuleSet::Rewrite::kApplyFound);
}

// Rules appended at the end, removed anywhere and given new To texts between the lines, as
// in-line definitions do, against the plain loop over the list as it stands at each line.
TEST(RuleSet, FollowsAListThatChangesBetweenLines) {
  RandomTexts random(77);
  for (const std::size_t limit :
       {thresholds::kCompactLimit, std::size_t{0}, LiteralMatcher::kNeverCompact}) {
    struct Live {
      Pair pair;
      RuleSet::Handle handle;
      std::size_t counter;
    };
    std::vector<Live> live;
    std::deque<Pair> texts;  // the rules' texts stay where they are
    std::vector<std::int64_t> counts(5000, 0);
    RuleSet set(limit);
    for (int step = 0; step < 4000 && !HasFailure(); ++step) {
      const std::size_t action = random.Uniform(0, 9);
      if (action < 4 && live.size() < 40) {
        texts.push_back({random.Text(3, true), random.Text(4)});
        const std::size_t counter = texts.size();
        const RuleSet::Handle handle =
            set.Append({texts.back().from, texts.back().to, &counts[counter]});
        live.push_back({texts.back(), handle, counter});
      } else if (action < 6 && !live.empty()) {
        const std::size_t at = random.Uniform(0, live.size() - 1);
        set.Remove(live[at].handle);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
      } else if (action == 6 && !live.empty()) {
        const std::size_t at = random.Uniform(0, live.size() - 1);
        texts.push_back({"", random.Text(4)});
        live[at].pair.to = texts.back().to;
        set.SetTo(live[at].handle, texts.back().to);
      } else {
        const std::string line = random.Text(30) + "\n";
        std::vector<Pair> pairs;
        for (const Live& l : live) pairs.push_back(l.pair);
        std::vector<std::int64_t> lineCounts(pairs.size(), 0);
        const std::string expected = Reference(pairs, line, lineCounts);
        std::vector<std::int64_t> before = counts;
        std::string got = line;
        // By turns through Apply and through the one pass, whose texts the changes renew.
        if (step % 2 == 0) {
          set.Apply(got);
        } else if (std::string out; set.RewriteLine(got, out) == RuleSet::Rewrite::kWritten) {
          got = out;
        } else {
          set.ApplyFound(got);
        }
        EXPECT_EQ(got, expected) << "limit " << limit << " step " << step << " line " << line;
        // Each rule's count grew by what the plain loop counted for it.
        for (std::size_t i = 0; i < live.size(); ++i) {
          EXPECT_EQ(counts[live[i].counter] - before[live[i].counter], lineCounts[i])
              << "limit " << limit << " step " << step << " rule " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace texweave

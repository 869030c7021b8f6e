// SPDX-License-Identifier: MIT
// texweave's change application against the plain loop of the rules in turn: the same line
// and the same use counts. The input is a run of steps, as a changes file and in-line
// definitions make them: rules appended at the end, removed anywhere, given a new To text,
// and lines applied in between, with the matcher compacted on every removal, now and then, or
// never. Lists grow past a hundred rules, From texts are long enough for every table of the
// matcher, and some lines are long enough for the scan that keeps fewer occurrences.
// The first byte also picks the form of the matcher's first look, among those that the
// processor has.
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "engine/first_look.hpp"
#include "engine/rule_set.hpp"
#include "engine/tests/plain_rules.hpp"
#include "fuzz_input.hpp"

namespace {

// Texts from a small alphabet, so that From texts overlap, repeat and form one another.
std::string Small(fuzzing::Input& input, std::size_t limit) {
  static const char kAlphabet[] = "ab \n\t";
  std::string text;
  const std::size_t length = input.Byte() % (limit + 1);
  for (std::size_t i = 0; i < length && !input.Empty(); ++i) {
    const std::uint8_t b = input.Byte();
    text += b < 0xC0 ? kAlphabet[b % 5] : static_cast<char>(b);
  }
  return text;
}

struct Live {
  const std::string* from;
  const std::string* to;
  texweave::RuleSet::Handle handle;
  std::size_t counter;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using texweave::LiteralMatcher;
  fuzzing::Input input(data, size);
  const std::uint8_t mode = input.Byte();
  const std::size_t limit = mode % 3 == 0   ? texweave::thresholds::kCompactLimit
                            : mode % 3 == 1 ? std::size_t{0}
                                            : LiteralMatcher::kNeverCompact;
  const std::vector<texweave::LookForm> forms = texweave::LookForms();
  texweave::ChooseLook(forms[mode / 3 % forms.size()]);
  texweave::RuleSet set(limit);
  std::deque<std::string> texts;  // the rules' texts stay where they are
  std::deque<std::int64_t> counts;
  std::vector<Live> live;
  while (!input.Empty()) {
    const std::uint8_t step = input.Byte();
    if (step < 0x90 && live.size() < 200) {
      texts.push_back(Small(input, (step & 1) != 0 ? 12 : 4));
      texts.push_back(Small(input, 8));
      counts.push_back(0);
      live.push_back({&texts[texts.size() - 2], &texts.back(), 0, counts.size() - 1});
      live.back().handle = set.Append({*live.back().from, *live.back().to, &counts.back()});
    } else if (step < 0xB0 && !live.empty()) {
      const std::size_t at = input.Byte() % live.size();
      set.Remove(live[at].handle);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (step < 0xB8 && !live.empty()) {
      const std::size_t at = input.Byte() % live.size();
      texts.push_back(Small(input, 8));
      live[at].to = &texts.back();
      set.SetTo(live[at].handle, texts.back());
    } else if (step < 0xBC) {
      set.Settle();
    } else {
      std::string line = Small(input, 200);
      // Now and then the text again and again, past the length from which the rule set's scan
      // keeps fewer occurrences.
      if ((step & 6) == 6 && !line.empty()) {
        const std::string piece = line;
        while (line.size() <= (std::size_t{1} << 16)) line += piece;
      }
      line += "\n";
      std::vector<texweave_test::PlainRule> rules;
      for (const Live& l : live) rules.push_back({*l.from, *l.to});
      std::string expected = line;
      // Each rule may multiply the line; past a megabyte the comparison only measures time.
      const std::vector<std::int64_t> grown = texweave_test::ApplyInTurn(rules, expected, 1U << 20);
      if (expected.size() > (1U << 20)) return 0;
      std::vector<std::int64_t> before(counts.begin(), counts.end());
      // The line by Apply, or by RewriteLine and what it leaves to ApplyFound.
      std::string got = line;
      if ((step & 1) != 0) {
        set.Apply(got);
      } else {
        std::string out;
        const texweave::RuleSet::Rewrite rewrite = set.RewriteLine(line, out);
        if (rewrite == texweave::RuleSet::Rewrite::kWritten) got = out;
        if (rewrite == texweave::RuleSet::Rewrite::kApplyFound) set.ApplyFound(got);
      }
      if (got != expected) std::abort();
      for (std::size_t i = 0; i < live.size(); ++i) {
        if (counts[live[i].counter] - before[live[i].counter] != grown[i]) std::abort();
      }
    }
  }
  return 0;
}

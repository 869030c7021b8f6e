// texweave's change application on random change lists and lines, both ways of finding the
// next rule, against the plain loop of one replacement per entry in turn: the same line and
// the same use counts.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.hpp"
#include "kit/replace.hpp"
#include "rule_set.hpp"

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

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t\n\r") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Input input(data, size);
  const std::size_t ruleCount = input.Byte() % 40;
  std::vector<std::string> froms, tos;
  for (std::size_t i = 0; i < ruleCount; ++i) {
    froms.push_back(Small(input, 4));
    tos.push_back(Small(input, 8));
  }
  std::string line = Small(input, 200) + "\n";

  std::string expected = line;
  std::vector<std::int64_t> expectedCounts(ruleCount, 0);
  for (std::size_t i = 0; i < ruleCount; ++i) {
    if (froms[i].empty()) {
      if (IsBlank(expected)) expected = tos[i] + "\n";
      continue;
    }
    expectedCounts[i] += static_cast<std::int64_t>(kit::ReplaceAll(expected, froms[i], tos[i]));
    // Each entry may multiply the line; past a megabyte the comparison only measures time.
    if (expected.size() > (1U << 20)) return 0;
  }

  using texweave::LiteralMatcher;
  for (const std::size_t compactLimit :
       {LiteralMatcher::kCompactLimit, std::size_t{0}, LiteralMatcher::kNeverCompact}) {
    std::vector<std::int64_t> counts(ruleCount, 0);
    std::vector<texweave::Rule> rules;
    for (std::size_t i = 0; i < ruleCount; ++i) rules.push_back({froms[i], tos[i], &counts[i]});
    texweave::RuleSet set(compactLimit);
    set.Assign(std::move(rules));
    std::string got = line;
    set.Apply(got);
    if (got != expected || counts != expectedCounts) std::abort();
  }
  return 0;
}

#pragma once
// A list of replacement rules applied to a line in turn, as a plain loop of one replacement
// per rule would apply them: each rule works on the line as the rules before it left it,
// replaces every occurrence left to right without overlaps, and never searches its own
// inserted text again. A rule with an empty From text fills a blank line instead.
//
// The set finds, with one scan of the line, the first rule whose From text occurs in it at
// all; the rules before that one would change nothing and are skipped. After a rule has
// changed the line, the scan looks again, from the next rule on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace texweave {

struct Rule {
  std::string_view from;             // empty: a blank-line rule
  std::string_view to;
  std::int64_t* useCount = nullptr;  // receives the replacements; null: not counted
};

// Told of every rule that changed a line.
class RuleObserver {
 public:
  virtual ~RuleObserver() = default;
  virtual void Replaced(const Rule& rule, std::string_view line) = 0;
  virtual void FilledBlank(const Rule& rule) = 0;
};

class RuleSet {
 public:
  // The rules, in the order of application; their texts must outlive the set's use.
  void Assign(std::vector<Rule> rules);
  std::size_t Size() const { return rules_.size(); }

  // Applies every rule in turn to `line`.
  void Apply(std::string& line, RuleObserver* observer = nullptr);

 private:
  // The index of the first rule at or after `start` that would change `line`, or Size().
  std::size_t FirstCandidate(std::string_view line, std::size_t start) const;
  std::size_t Replace(std::string& line, std::string_view from, std::string_view to);

  std::vector<Rule> rules_;
  std::vector<std::uint32_t> blankRules_;  // indices of blank-line rules, ascending
  // Rules one character long, by that character: singleStart_[c] .. singleStart_[c + 1].
  std::vector<std::uint32_t> singleStart_;
  std::vector<std::uint32_t> singleRules_;
  // Longer rules, by their first two characters (first | second << 8): the sorted distinct
  // keys, where each key's rules begin in pairRules_, and a bit per key for the scan.
  std::vector<std::uint32_t> pairKeys_;
  std::vector<std::uint32_t> pairStart_;
  std::vector<std::uint32_t> pairRules_;
  // Bit per two-character window at which some rule may begin; one-character rules set
  // every window that starts with their character.
  std::vector<std::uint64_t> windowBits_;
  std::string scratch_;
};

}  // namespace texweave

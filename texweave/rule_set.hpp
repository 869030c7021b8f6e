#pragma once
// A list of replacement rules applied to a line in turn, as a plain loop of one replacement
// per rule would apply them: each rule works on the line as the rules before it left it,
// replaces every occurrence left to right without overlaps, and never searches its own
// inserted text again. A rule with an empty From text fills a blank line instead.
//
// One scan of the line finds the rules whose From text occurs in it at all; the others would
// change nothing and are skipped. A rule that changes the line can bring a later rule's From
// text into being only where its To text stands; which later rules its To text can help to
// form is worked out once, when the rules are assigned, so the line is not scanned again.
// Long rule lists, for which that table would grow too large, scan again instead after
// every rule that changed the line.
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
  // Lists of up to `maxTracked` rules keep the table of which rules can form which.
  static constexpr std::size_t kMaxTracked = 128;
  explicit RuleSet(std::size_t maxTracked = kMaxTracked);

  // The rules, in the order of application; their texts must outlive the set's use.
  void Assign(std::vector<Rule> rules);
  std::size_t Size() const { return rules_.size(); }

  // Applies every rule in turn to `line`.
  void Apply(std::string& line, RuleObserver* observer = nullptr);

 private:
  static constexpr std::size_t kWords = kMaxTracked / 64;
  using Mask = std::uint64_t[kWords];

  void ApplyTracked(std::string& line, RuleObserver* observer);
  void ApplyRescanning(std::string& line, RuleObserver* observer);
  // The first position at or after `i` whose two-character window may begin a rule, or `n`;
  // the last position's window is its character alone.
  std::size_t NextWindow(const unsigned char* p, std::size_t i, std::size_t n) const;
  // Marks in `found` every rule whose From text occurs in `line` (short lists only).
  void Scan(std::string_view line, Mask found);
  // The index of the first rule at or after `start` that would change `line`, or Size().
  std::size_t FirstCandidate(std::string_view line, std::size_t start) const;
  // The rules whose first two characters are `key`, as a range of pairRules_.
  bool PairRange(std::uint32_t key, std::uint32_t& begin, std::uint32_t& end) const;
  // Replaces every occurrence at or after `start`; none lies before it.
  std::size_t Replace(std::string& line, std::string_view from, std::string_view to,
                      std::size_t start);

  std::size_t maxTracked_;
  bool tracked_ = false;
  std::vector<Rule> rules_;
  std::vector<std::uint32_t> blankRules_;  // indices of blank-line rules, ascending
  // Rules one character long, by that character: singleStart_[c] .. singleStart_[c + 1].
  std::vector<std::uint32_t> singleStart_;
  std::vector<std::uint32_t> singleRules_;
  // Longer rules, by their first two characters (first | second << 8): the sorted distinct
  // keys, and where each key's rules begin in pairRules_.
  std::vector<std::uint32_t> pairKeys_;
  std::vector<std::uint32_t> pairStart_;
  std::vector<std::uint32_t> pairRules_;
  // Bit per two-character window at which some rule may begin; one-character rules set
  // every window that starts with their character.
  std::vector<std::uint64_t> windowBits_;
  // Short lists: the slot + 1 of each key in pairKeys_ (0: none), the blank-line rules as a
  // mask, and per rule the later rules that its To text can help to form.
  std::vector<std::uint8_t> pairSlot_;
  Mask blankMask_ = {};
  std::vector<std::uint64_t> formsMasks_;   // Size() * kWords
  std::size_t firstAt_[kMaxTracked] = {};  // where the last scan first found each rule
  std::string scratch_;
};

}  // namespace texweave

// SPDX-License-Identifier: MIT
// The ways a RuleSet takes a line where its usual ones would cost too much: the scan of a long
// line, which keeps no more occurrences than the line's length allows, and the rule-by-rule
// loop. They stand apart from rule_set.cpp so that the compiler lays out the common paths
// there as it would without them.
#include <algorithm>

#include "rule_set.hpp"
#include "white_space.hpp"

namespace texweave {

RuleSet::Rewrite RuleSet::RewriteLongLine(std::string_view line) {
  // Occurrences are kept for one pass while they stand far enough apart; from the first one
  // past that, only each rule's first.
  const std::size_t limit = line.size() / thresholds::kBytesPerFound;
  matcher_.ScanWithRoom(line, [this, limit](std::size_t start, std::uint32_t rule) {
    if (!foundQueued_) {
      if (found_.size() < limit) {
        found_.push_back({start, rule});
        return;
      }
      NewQueue();
      for (const Found& found : found_) Take(found.rule, found.start);
      found_ = std::vector<Found>();
      foundQueued_ = true;
    }
    Take(rule, start);
  });
  if (foundQueued_) return Rewrite::kApplyFound;
  if (!blankRules_.empty()) {
    return found_.empty() && !IsBlank(line) ? Rewrite::kUntouched : Rewrite::kApplyFound;
  }
  if (found_.empty()) return Rewrite::kUntouched;
  return PlanOnePass(line) ? Rewrite::kWritten : Rewrite::kApplyFound;
}

void RuleSet::ApplyRuleByRule(std::string& line, Handle first, RuleObserver* observer) {
  auto text = textRules_.begin() + static_cast<std::ptrdiff_t>(RankFrom(first));
  auto blank = std::lower_bound(blankRules_.begin(), blankRules_.end(), first);
  while (text != textRules_.end() || blank != blankRules_.end()) {
    if (blank != blankRules_.end() && (text == textRules_.end() || *blank < *text)) {
      const Rule& rule = slots_[*blank++].rule;
      if (!IsBlank(line)) continue;
      line.assign(rule.to).push_back('\n');
      if (observer != nullptr) observer->FilledBlank(rule);
      continue;
    }
    const Rule& rule = slots_[*text++].rule;
    std::size_t insertedBegin = 0;
    std::size_t insertedEnd = 0;
    const std::size_t count = Replace(line, rule.from, rule.to, 0, insertedBegin, insertedEnd);
    if (count == 0) continue;
    if (rule.useCount != nullptr) *rule.useCount += static_cast<std::int64_t>(count);
    if (observer != nullptr) observer->Replaced(rule, line);
  }
}

}  // namespace texweave

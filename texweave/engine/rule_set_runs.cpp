// SPDX-License-Identifier: MIT
// The plan of a run of lines taken through the door at once (RuleSet::TakeRun). No From text
// holds a newline, so every occurrence that the run's scan finds lies within one line, and the
// plain loop's work on the run is its work on each line: the run is planned as one line, in one
// pass. A change that the one pass cannot make, as a To text may form a later From text or two
// occurrences overlap, leaves its own line out of the pass, and that line is taken as
// ApplyFound takes it. The checks beside a change stop at the newlines around it, which no
// From text holds, so they find within the run what they would find within its line.
#include <algorithm>
#include <cstring>

#include "rule_set.hpp"

namespace texweave {

RuleSet::LineSpan RuleSet::LineAround(std::string_view run, std::size_t at) {
  const void* const before = memrchr(run.data(), '\n', at);
  const std::size_t begin =
      before == nullptr
          ? 0
          : static_cast<std::size_t>(static_cast<const char*>(before) - run.data()) + 1;
  const void* const after = std::memchr(run.data() + at, '\n', run.size() - at);
  const std::size_t end =
      after == nullptr ? run.size()
                       : static_cast<std::size_t>(static_cast<const char*>(after) - run.data()) + 1;
  return {begin, end};
}

std::size_t RuleSet::LeaveOutLineOf(std::string_view run, std::size_t i) {
  const LineSpan bad = LineAround(run, found_[i].start);
  badLines_.push_back(bad);
  while (i < found_.size() && found_[i].start < bad.end) ++i;
  return i;
}

void RuleSet::PlanRun(std::string_view run) {
  chosen_.clear();
  badLines_.clear();
  // Where the forms are not kept, any change may form a later From text: every line that
  // holds an occurrence leaves the pass.
  if (!formsKept_) {
    for (std::size_t i = 0; i < found_.size();) i = LeaveOutLineOf(run, i);
    return;
  }
  // The occurrences that overlap none of the others are all replaced; a line where two overlap
  // is left out of the pass.
  for (std::size_t i = 0; i < found_.size();) {
    const Found& found = found_[i];
    if (!chosen_.empty() && chosen_.back().end > found.start) {
      i = LeaveOutLineOf(run, i);
      const std::size_t begin = badLines_.back().begin;
      while (!chosen_.empty() && chosen_.back().start >= begin) chosen_.pop_back();
      continue;
    }
    chosen_.push_back({found.start, found.start + slots_[found.rule].rule.from.size(), found.rule});
    ++i;
  }
  // A change whose To text may form a later From text leaves its line out of the pass.
  const std::size_t apart = badLines_.size();
  for (std::size_t c = 0; c < chosen_.size(); ++c) {
    if (!MayForm(run, c)) continue;
    const LineSpan bad = LineAround(run, chosen_[c].start);
    badLines_.push_back(bad);
    while (c + 1 < chosen_.size() && chosen_[c + 1].start < bad.end) ++c;
  }
  if (apart != 0 && apart != badLines_.size()) {
    std::inplace_merge(badLines_.begin(), badLines_.begin() + static_cast<std::ptrdiff_t>(apart),
                       badLines_.end(),
                       [](const LineSpan& a, const LineSpan& b) { return a.begin < b.begin; });
  }
}

void RuleSet::ApplyLineOfRun(std::string_view run, LineSpan bad, std::size_t& next,
                             std::string& changed) {
  NewQueue();
  while (next < found_.size() && found_[next].start < bad.begin) ++next;
  for (; next < found_.size() && found_[next].start < bad.end; ++next) {
    Take(found_[next].rule, found_[next].start - bad.begin);
  }
  changed.assign(run.substr(bad.begin, bad.end - bad.begin));
  ApplyQueued(changed, nullptr);
}

}  // namespace texweave

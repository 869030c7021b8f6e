// SPDX-License-Identifier: MIT
#pragma once
// The two ways a line is changed: change application while the changes are active, and the
// filling of marked references while they are stopped. The engine is made for one change
// list and keeps its rules in step with it, entry by entry, as each change of the list is
// passed to Update, and with the counters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "change_list.hpp"
#include "counters.hpp"
#include "date_texts.hpp"
#include "engine/line_output.hpp"
#include "engine/rule_set.hpp"

namespace texweave {

class ChangeEngine {
 public:
  // REQUIRES: `list` outlives the engine, and every change of it from now on reaches Update.
  explicit ChangeEngine(ChangeList& list) : list_(list) {}
  ChangeEngine(const ChangeEngine&) = delete;
  ChangeEngine& operator=(const ChangeEngine&) = delete;

  // Brings the rules in step with what a definition did to the list.
  void Update(const ListChange& change);

  // Every change entry in list order; blank-line entries fill blank lines.
  void ApplyChanges(std::string& line, RuleObserver* observer);
  // ApplyChanges through the rules' door (RuleSet::TakeLine): the line is written to
  // `output` where it can be, else left in `changed` or, unchanged, to the caller.
  template <LineOutput Output>
  RuleSet::LineFate TakeLine(std::string_view line, Output& output, std::string& changed,
                             bool mayLeaveOut) {
    if (!changesReady_) ReadyChanges();
    return changes_->TakeLine(line, output, changed, mayLeaveOut);
  }
  // Whether the rules take runs of lines (RuleSet::TakesRuns).
  bool TakesRuns() {
    if (!changesReady_) ReadyChanges();
    return changes_->TakesRuns();
  }
  // ApplyChanges on every line of `run`, through the rules' door for runs (RuleSet::TakeRun).
  template <LineOutput Output>
  bool TakeRun(std::string_view run, Output& output, std::string& changed) {
    return changes_->TakeRun(run, output, changed);
  }
  // The built-in values "<$Level?>" and its kin, then each entry's reference "<$From>".
  void FillReferences(const Counters& counters, const DateTexts& dates, std::string& line);

 private:
  static constexpr RuleSet::Handle kNone = ~RuleSet::Handle{0};
  // The rules that stand for one entry.
  struct Kept {
    RuleSet::Handle change = kNone;
    RuleSet::Handle reference = kNone;
    std::string referenceText;  // "<$From>"; the reference rule's From text
  };

  void ReadyChanges();
  void AddChange(ChangeEntry& entry);
  void AddReference(ChangeEntry& entry);

  ChangeList& list_;
  std::unordered_map<const ChangeEntry*, Kept> entries_;
  // Each set is made when it is first needed, from the list as it then stands: a run whose
  // changes are never stopped makes no references, one that is stopped throughout no changes.
  std::optional<RuleSet> changes_;
  bool changesReady_ = false;          // changes_ is in step with the list
  std::optional<RuleSet> references_;  // the six built-in values first, then the entries
  bool referencesReady_ = false;       // references_ is in step with the list
  std::uint64_t referencesCounters_ = 0;
};

}  // namespace texweave

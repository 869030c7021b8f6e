// SPDX-License-Identifier: MIT
#pragma once
// The two ways a line is changed: change application while the changes are active, and the
// filling of marked references while they are stopped. Each keeps its rules in step with the
// change list, entry by entry as the list changes, and with the counters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "change_list.hpp"
#include "counters.hpp"
#include "date_texts.hpp"
#include "engine/rule_set.hpp"

namespace texweave {

// Follows the change list that it is first used with, as that list's observer.
// REQUIRES: the list outlives the engine.
class ChangeEngine final : public ChangeListObserver {
 public:
  ChangeEngine() = default;
  ~ChangeEngine() override;
  ChangeEngine(const ChangeEngine&) = delete;
  ChangeEngine& operator=(const ChangeEngine&) = delete;

  // Every change entry in list order; blank-line entries fill blank lines.
  void ApplyChanges(ChangeList& changes, std::string& line, RuleObserver* observer);
  // ApplyChanges from one scan of `line` where it can be done so (RuleSet::RewriteLine): after
  // kWritten, WriteRewritten writes the line of RewrittenSize() bytes; after kApplyNext,
  // ApplyFound takes the same bytes.
  RuleSet::Rewrite RewriteLine(ChangeList& changes, std::string_view line) {
    if (list_ != &changes || !changesReady_) ReadyChanges(changes);
    return changes_->RewriteLine(line);
  }
  std::size_t RewrittenSize() const { return changes_->RewrittenSize(); }
  void WriteRewritten(std::string_view line, char* to) const { changes_->WriteRewritten(line, to); }
  void ApplyFound(std::string& line) { changes_->ApplyFound(line); }
  // The built-in values "<$Level?>" and its kin, then each entry's reference "<$From>".
  void FillReferences(ChangeList& changes, const Counters& counters, const DateTexts& dates,
                      std::string& line);

  void Appended(ChangeEntry& entry) override;
  void Removing(ChangeEntry& entry) override;

 private:
  static constexpr RuleSet::Handle kNone = ~RuleSet::Handle{0};
  // The rules that stand for one entry.
  struct Followed {
    RuleSet::Handle change = kNone;
    RuleSet::Handle reference = kNone;
    std::string referenceText;  // "<$From>"; the reference rule's From text
  };

  void Follow(ChangeList& list);
  void ReadyChanges(ChangeList& list);
  void AddChange(ChangeEntry& entry);
  void AddReference(ChangeEntry& entry);

  ChangeList* list_ = nullptr;
  std::unordered_map<const ChangeEntry*, Followed> entries_;
  // Each set is made when it is first needed, from the list as it then stands: a run whose
  // changes are never stopped makes no references, one that is stopped throughout no changes.
  std::optional<RuleSet> changes_;
  bool changesReady_ = false;          // changes_ follows the list
  std::optional<RuleSet> references_;  // the six built-in values first, then the entries
  bool referencesReady_ = false;       // references_ follows the list
  std::uint64_t referencesCounters_ = 0;
};

}  // namespace texweave

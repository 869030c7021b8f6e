// SPDX-License-Identifier: MIT
#include "change_engine.hpp"

namespace texweave {
namespace {

// Handles of the built-in values that the counters move.
constexpr RuleSet::Handle kLevelRule = 0;
// SetTo in FillReferences uses these two handles, so they rely on Level and Margin being the first
// two rules appended there; reordering that list would send a counter's text to another rule.
constexpr RuleSet::Handle kMarginRule = 1;

}  // namespace

void ChangeEngine::AddChange(ChangeEntry& entry) {
  entries_[&entry].change = changes_->Append({entry.From(), entry.To(), &entry.useCount});
}

void ChangeEngine::AddReference(ChangeEntry& entry) {
  // An unordered_map leaves its elements in place when it rehashes, so referenceText stays at one
  // address for as long as the entry's record exists.
  Kept& kept = entries_[&entry];
  kept.referenceText = "<$" + std::string(entry.From()) + ">";
  kept.reference = references_->Append({kept.referenceText, entry.To(), &entry.useCount});
}

void ChangeEngine::Update(const ListChange& change) {
  if (change.removed) {
    // The removed entry is still alive here, and its address is the key. The record has to go now:
    // a later entry may be allocated at the same address and would find stale handles.
    const auto it = entries_.find(change.removed.get());
    if (it != entries_.end()) {
      if (it->second.change != kNone) changes_->Remove(it->second.change);
      if (it->second.reference != kNone) references_->Remove(it->second.reference);
      entries_.erase(it);
    }
  }
  if (change.appended != nullptr) {
    // A set that is not ready is left alone, since it takes in this entry when it is built from
    // the whole list.
    if (changesReady_) AddChange(*change.appended);
    if (referencesReady_) AddReference(*change.appended);
  }
}

void ChangeEngine::ReadyChanges() {
  changes_.emplace();
  changes_->Reserve(list_.Size());
  for (ChangeEntry* entry = list_.Head(); entry != nullptr; entry = entry->next) AddChange(*entry);
  changes_->Settle();
  changesReady_ = true;
}

void ChangeEngine::ApplyChanges(std::string& line, RuleObserver* observer) {
  if (!changesReady_) ReadyChanges();
  changes_->Apply(line, observer);
}

void ChangeEngine::FillReferences(const Counters& counters, const DateTexts& dates,
                                  std::string& line) {
  if (!referencesReady_) {
    // The built-in values come first and are not counted. Made anew, and settled once all
    // the rules are in.
    references_.emplace();
    for (const Rule& builtIn :
         {Rule{"<$Level?>", counters.level.Text()}, Rule{"<$Margin?>", counters.margin.Text()},
          Rule{"<$Date?>", dates.date}, Rule{"<$Time?>", dates.time},
          Rule{"<$IpfTime?>", dates.ipfTime}, Rule{"<$IpfTimeVersion?>", dates.ipfTimeVersion}}) {
      references_->Append(builtIn);
    }
    for (ChangeEntry* entry = list_.Head(); entry != nullptr; entry = entry->next) {
      AddReference(*entry);
    }
    references_->Settle();
    referencesReady_ = true;
    referencesCounters_ = counters.Generation();
  }
  // Right after building, the generations are equal and this is skipped. Later only the two
  // counter texts are replaced; the date texts stay as first appended.
  if (referencesCounters_ != counters.Generation()) {
    references_->SetTo(kLevelRule, counters.level.Text());
    references_->SetTo(kMarginRule, counters.margin.Text());
    referencesCounters_ = counters.Generation();
  }
  references_->Apply(line);
}

}  // namespace texweave

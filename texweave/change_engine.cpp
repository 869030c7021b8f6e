// SPDX-License-Identifier: MIT
#include "change_engine.hpp"

namespace texweave {
namespace {

// Handles of the built-in values that the counters move.
constexpr RuleSet::Handle kLevelRule = 0;
// These handles are places in the list of built-in values that FillReferences appends to a fresh
// set, Level first and Margin second. Reordering that list without changing them would send the
// counter texts to the wrong rules.
constexpr RuleSet::Handle kMarginRule = 1;

}  // namespace

ChangeEngine::~ChangeEngine() {
  // Another observer may have taken this one's place on the list, and its registration must stay.
  if (list_ != nullptr && list_->Observer() == this) list_->SetObserver(nullptr);
}

// Moving to another list drops the records of the old entries and marks both sets as not ready, so
// each is rebuilt at its next use. Calling it again with the same list keeps everything.
void ChangeEngine::Follow(ChangeList& list) {
  if (list_ == &list) return;
  if (list_ != nullptr && list_->Observer() == this) list_->SetObserver(nullptr);
  list_ = &list;
  list.SetObserver(this);
  entries_.clear();
  changesReady_ = false;
  referencesReady_ = false;
}

void ChangeEngine::AddChange(ChangeEntry& entry) {
  entries_[&entry].change = changes_->Append({entry.From(), entry.To(), &entry.useCount});
}

void ChangeEngine::AddReference(ChangeEntry& entry) {
  Followed& followed = entries_[&entry];
  // The text lives in the map's node, which does not move when the map rehashes. For a From text
  // of "abc" it is "<$abc>".
  followed.referenceText = "<$" + std::string(entry.From()) + ">";
  followed.reference = references_->Append({followed.referenceText, entry.To(), &entry.useCount});
}

void ChangeEngine::Appended(ChangeEntry& entry) {
  // A set that is not ready needs nothing here, as building it walks the whole list, this entry
  // included.
  if (changesReady_) AddChange(entry);
  if (referencesReady_) AddReference(entry);
}

void ChangeEngine::Removing(ChangeEntry& entry) {
  const auto it = entries_.find(&entry);
  // Entries get a record only once a set has been built, so an unknown one has no rules to remove.
  if (it == entries_.end()) return;
  if (it->second.change != kNone) changes_->Remove(it->second.change);
  if (it->second.reference != kNone) references_->Remove(it->second.reference);
  // Comes last, because it destroys the text that the reference rule was made with.
  entries_.erase(it);
}

void ChangeEngine::ReadyChanges(ChangeList& list) {
  Follow(list);
  if (changesReady_) return;
  // A new set rather than the old one emptied: its tables are still clear.
  changes_.emplace();
  changes_->Reserve(list.Size());
  for (ChangeEntry* entry = list.Head(); entry != nullptr; entry = entry->next) AddChange(*entry);
  changes_->Settle();
  changesReady_ = true;
}

void ChangeEngine::ApplyChanges(ChangeList& changes, std::string& line, RuleObserver* observer) {
  ReadyChanges(changes);
  changes_->Apply(line, observer);
}

void ChangeEngine::FillReferences(ChangeList& changes, const Counters& counters,
                                  const DateTexts& dates, std::string& line) {
  Follow(changes);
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
    for (ChangeEntry* entry = changes.Head(); entry != nullptr; entry = entry->next) {
      AddReference(*entry);
    }
    references_->Settle();
    referencesReady_ = true;
    referencesCounters_ = counters.Generation();
  }
  // Both generations only grow, so their sum moves when either counter does. The date texts are
  // taken only when the set is built.
  if (referencesCounters_ != counters.Generation()) {
    references_->SetTo(kLevelRule, counters.level.Text());
    references_->SetTo(kMarginRule, counters.margin.Text());
    referencesCounters_ = counters.Generation();
  }
  references_->Apply(line);
}

}  // namespace texweave

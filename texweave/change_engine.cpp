#include "change_engine.hpp"

namespace texweave {

void ChangeEngine::ApplyChanges(RunState& state, std::string& line, RuleObserver* observer) {
  if (changesGeneration_ != state.changes.Generation()) {
    std::vector<Rule> rules;
    rules.reserve(state.changes.Size());
    for (ChangeEntry* entry = state.changes.Head(); entry != nullptr; entry = entry->next) {
      rules.push_back({entry->From(), entry->To(), &entry->useCount});
    }
    changes_.Assign(std::move(rules));
    changesGeneration_ = state.changes.Generation();
  }
  changes_.Apply(line, observer);
}

void ChangeEngine::FillReferences(RunState& state, std::string& line) {
  if (referencesGeneration_ != state.changes.Generation() ||
      referencesCounters_ != state.countersGeneration) {
    referenceTexts_.clear();
    referenceTexts_.reserve(state.changes.Size());
    for (const ChangeEntry* entry = state.changes.Head(); entry != nullptr; entry = entry->next) {
      referenceTexts_.push_back("<$" + std::string(entry->From()) + ">");
    }
    // The built-in values come first and are not counted.
    std::vector<Rule> rules = {
        {"<$Level?>", state.levelText},
        {"<$Margin?>", state.marginText},
        {"<$Date?>", state.dates.date},
        {"<$Time?>", state.dates.time},
        {"<$IpfTime?>", state.dates.ipfTime},
        {"<$IpfTimeVersion?>", state.dates.ipfTimeVersion},
    };
    std::size_t i = 0;
    for (ChangeEntry* entry = state.changes.Head(); entry != nullptr; entry = entry->next) {
      rules.push_back({referenceTexts_[i++], entry->To(), &entry->useCount});
    }
    references_.Assign(std::move(rules));
    referencesGeneration_ = state.changes.Generation();
    referencesCounters_ = state.countersGeneration;
  }
  references_.Apply(line);
}

}  // namespace texweave

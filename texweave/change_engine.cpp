#include "change_engine.hpp"

namespace texweave {

void ChangeEngine::ApplyChanges(ChangeList& changes, std::string& line, RuleObserver* observer) {
  if (changesGeneration_ != changes.Generation()) {
    std::vector<Rule> rules;
    rules.reserve(changes.Size());
    for (ChangeEntry* entry = changes.Head(); entry != nullptr; entry = entry->next) {
      rules.push_back({entry->From(), entry->To(), &entry->useCount});
    }
    changes_.Assign(std::move(rules));
    changesGeneration_ = changes.Generation();
  }
  changes_.Apply(line, observer);
}

void ChangeEngine::FillReferences(ChangeList& changes, const Counters& counters,
                                  const DateTexts& dates, std::string& line) {
  if (referencesGeneration_ != changes.Generation() ||
      referencesCounters_ != counters.Generation()) {
    referenceTexts_.clear();
    referenceTexts_.reserve(changes.Size());
    for (const ChangeEntry* entry = changes.Head(); entry != nullptr; entry = entry->next) {
      referenceTexts_.push_back("<$" + std::string(entry->From()) + ">");
    }
    // The built-in values come first and are not counted.
    std::vector<Rule> rules = {
        {"<$Level?>", counters.level.Text()},
        {"<$Margin?>", counters.margin.Text()},
        {"<$Date?>", dates.date},
        {"<$Time?>", dates.time},
        {"<$IpfTime?>", dates.ipfTime},
        {"<$IpfTimeVersion?>", dates.ipfTimeVersion},
    };
    std::size_t i = 0;
    for (ChangeEntry* entry = changes.Head(); entry != nullptr; entry = entry->next) {
      rules.push_back({referenceTexts_[i++], entry->To(), &entry->useCount});
    }
    references_.Assign(std::move(rules));
    referencesGeneration_ = changes.Generation();
    referencesCounters_ = counters.Generation();
  }
  references_.Apply(line);
}

}  // namespace texweave

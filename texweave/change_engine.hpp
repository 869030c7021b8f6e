#pragma once
// The two ways a line is changed: change application while the changes are active, and the
// filling of marked references while they are stopped. Each keeps its rules in step with the
// change list and the counters.
#include <cstdint>
#include <string>
#include <vector>

#include "change_list.hpp"
#include "counters.hpp"
#include "date_texts.hpp"
#include "rule_set.hpp"

namespace texweave {

class ChangeEngine {
 public:
  // Every change entry in list order; blank-line entries fill blank lines.
  void ApplyChanges(ChangeList& changes, std::string& line, RuleObserver* observer);
  // The built-in values "<$Level?>" and its kin, then each entry's reference "<$From>".
  void FillReferences(ChangeList& changes, const Counters& counters, const DateTexts& dates,
                      std::string& line);

 private:
  static constexpr std::uint64_t kNever = ~std::uint64_t{0};
  RuleSet changes_;
  std::uint64_t changesGeneration_ = kNever;
  RuleSet references_;
  std::uint64_t referencesGeneration_ = kNever;
  std::uint64_t referencesCounters_ = kNever;
  std::vector<std::string> referenceTexts_;
};

}  // namespace texweave

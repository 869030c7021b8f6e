// SPDX-License-Identifier: MIT
#include "summary.hpp"

#include <string>

#include "kit/commas.hpp"
#include "messages.hpp"
#include "tool/say.hpp"

namespace texweave {

// Walks the change list once, in list order, printing each entry that was used and adding up its
// replacements, then reports the totals. The heading waits for the first used entry, so a run that
// changed nothing prints no list.
void PrintSummary(const ChangeList& changes, std::int64_t linesProcessed, std::int64_t linesRead,
                  const char* inFileName) {
  std::int64_t total = 0;
  bool listed = false;
  for (const ChangeEntry* entry = changes.Head(); entry != nullptr; entry = entry->next) {
    if (entry->useCount == 0) continue;
    if (!listed) tool::Line(tool::To::kOutput).Add(messages::kChangesHead).End();
    listed = true;
    tool::Line(tool::To::kOutput)
        .Format(messages::kChangeUseHead, static_cast<long long>(entry->useCount))
        .Add(entry->From())
        .Add(messages::kChangeUseTail)
        .End();
    total += entry->useCount;
  }
  if (listed) tool::Line(tool::To::kOutput).Add("\n").End();
  const auto grouped = [](std::int64_t count) { return kit::AddCommas(std::to_string(count)); };
  // The grouped strings are temporaries that live until this call ends, so their pointers must not
  // be kept.
  tool::Say(messages::kTotals, grouped(total).c_str(), inFileName, grouped(linesProcessed).c_str(),
            grouped(linesRead).c_str());
}

}  // namespace texweave

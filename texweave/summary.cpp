// SPDX-License-Identifier: MIT
#include "summary.hpp"

#include <string>

#include "kit/commas.hpp"
#include "messages.hpp"
#include "standard_output.hpp"
#include "tool/say.hpp"

namespace texweave {

void PrintSummary(const ChangeList& changes, std::int64_t linesProcessed, std::int64_t linesRead,
                  const char* inFileName) {
  std::int64_t total = 0;
  bool listed = false;
  for (const ChangeEntry* entry = changes.Head(); entry != nullptr; entry = entry->next) {
    // Skipped before the heading is considered, so a run that used no change prints neither
    // heading nor closing newline.
    if (entry->useCount == 0) continue;
    if (!listed) Print(messages::kChangesHead);
    listed = true;
    PrintFormatted(messages::kChangeUseHead, static_cast<long long>(entry->useCount));
    // Printed as bytes, not through a format, so that a percent sign in the text stands for
    // itself.
    Print(entry->From());
    Print(messages::kChangeUseTail);
    total += entry->useCount;
  }
  if (listed) Print("\n");
  const auto grouped = [](std::int64_t count) { return kit::AddCommas(std::to_string(count)); };
  // The strings that grouped returns live until this whole statement ends, so their c_str()
  // pointers hold throughout the call.
  tool::Say(messages::kTotals, grouped(total).c_str(), inFileName, grouped(linesProcessed).c_str(),
            grouped(linesRead).c_str());
}

}  // namespace texweave

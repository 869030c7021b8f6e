#include "summary.hpp"

#include <cstdio>
#include <string>

#include "kit/commas.hpp"
#include "messages.hpp"

namespace texweave {

void PrintSummary(const ChangeList& changes, std::int64_t linesProcessed, std::int64_t linesRead,
                  const char* inFileName) {
  std::int64_t total = 0;
  bool listed = false;
  for (const ChangeEntry* entry = changes.Head(); entry != nullptr; entry = entry->next) {
    if (entry->useCount == 0) continue;
    if (!listed) std::fputs(text::kChangesHead, stdout);
    listed = true;
    std::printf(text::kChangeUseHead, static_cast<long long>(entry->useCount));
    text::Put(stdout, entry->From());
    text::Put(stdout, text::kChangeUseTail);
    total += entry->useCount;
  }
  if (listed) std::fputs("\n", stdout);
  const auto grouped = [](std::int64_t count) { return kit::AddCommas(std::to_string(count)); };
  std::fprintf(stderr, text::kTotals, grouped(total).c_str(), inFileName,
               grouped(linesProcessed).c_str(), grouped(linesRead).c_str());
}

}  // namespace texweave

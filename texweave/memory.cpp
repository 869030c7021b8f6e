// SPDX-License-Identifier: MIT
#include "memory.hpp"

#include <cstdlib>

#include "exit_codes.hpp"
#include "messages.hpp"
#include "platform/tone.hpp"
#include "tool/say.hpp"

namespace texweave {
namespace {

// Goes up by one per CountedAllocate call and is never lowered, so it numbers requests, not live
// blocks.
long g_requests = 0;

}  // namespace

void* CountedAllocate(std::size_t size) {
  // Counted before malloc runs, so a failing third request reports itself as 3.
  ++g_requests;
  void* block = std::malloc(size);
  if (block != nullptr) return block;
  tool::Say(messages::kMallocFailed, g_requests, static_cast<int>(size));
  std::exit(kExitNoMemory);
}

void ListGrowthFailed(std::size_t size) {
  tool::Say(messages::kMallocFailed, g_requests + 1, static_cast<int>(size));
  std::exit(kExitNoMemory);
}

long CountedRequests() { return g_requests; }

// Only returns the code, unlike the exits above, so the caller must end the run.
int ReportOutOfMemory() {
  platform::Tone(1000, 1000);
  platform::Tone(2000, 1000);
  tool::Say("%s", messages::kOutOfMemory);
  return kExitOutOfMemory;
}

}  // namespace texweave

/*
 * Hands out malloc blocks and ends the process when one fails, so callers need no null check.
 */
#include "counted_alloc.hpp"

#include <cstdio>
#include <cstdlib>

#include "exit_codes.hpp"
#include "messages.hpp"

namespace texweave {
namespace {

long g_requests = 0;

}  // namespace

void* CountedAllocate(std::size_t size) {
  // Counted before the attempt, so the message numbers the failing request.
  ++g_requests;
  void* block = std::malloc(size);
  if (block != nullptr) return block;
  std::fprintf(stderr, text::kMallocFailed, g_requests, static_cast<int>(size));
  std::exit(kExitNoMemory);
}

long CountedRequests() { return g_requests; }

}  // namespace texweave

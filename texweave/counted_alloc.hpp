#pragma once
// The change list's own allocation: every request is numbered, and a failed one ends the run.
#include <cstddef>

namespace texweave {

// `size` bytes from malloc, one request per call. On failure prints the request's number and
// size and exits with code 249; it never returns null.
void* CountedAllocate(std::size_t size);

// The number of requests made so far, failed ones included.
long CountedRequests();

}  // namespace texweave

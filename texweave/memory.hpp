#pragma once
// What happens when memory runs out.
//
// Two ways, told apart by what was being asked for:
//
// - The change list's own blocks, three per entry (the entry, its From copy, its To copy), are
//   counted allocations: each request is numbered, failed ones included, and a failure ends
//   the run at once with "ERROR: malloc() #N failed trying to allocate S bytes of memory." and
//   exit code 249.
// - Everything else (the list's index, the line as changes make it longer, the engine's
//   rules and tables, the readers' and writers' buffers) comes from the C++ heap. When that fails, std::bad_alloc
//   reaches the top of the run, which sounds the two tones of the library's allocation
//   failure and ends with "ERROR: Not enough memory to go on" and exit code 255. The library's
//   own "Malloc" failure text is not used: it names the replacement routine's scratch block,
//   which the engine does not take.
#include <cstddef>

namespace texweave {

// `size` bytes from malloc, one numbered request per call. On failure prints the request's
// number and size and exits with code 249; it never returns null.
void* CountedAllocate(std::size_t size);

// The number of requests made so far, failed ones included.
long CountedRequests();

// Ends the run that has run out of memory elsewhere: two tones, the message, exit code 255.
int ReportOutOfMemory();

}  // namespace texweave

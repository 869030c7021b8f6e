// SPDX-License-Identifier: MIT
#pragma once
// What happens when memory runs out.
//
// Two ways, told apart by what was being asked for:
//
// - The change list's own blocks, three per entry (the entry, its From copy, its To copy), are
//   counted allocations: each request is numbered, failed ones included, and a failure ends
//   the run at once with "ERROR: malloc() #N failed trying to allocate S bytes of memory." and
//   exit code 249. The list's index (the hash table that finds an entry by its From text)
//   grows with the list; its growth is not a numbered request, so the numbering stays three
//   per entry, but when it fails the run ends the same way, naming the number that the next
//   counted request would have had and the size that was asked for. Whatever fails while the
//   list grows thus ends with 249.
// - Everything else (the texts of a definition while it is read, the line as changes make
//   it longer, the engine's rules and tables, the readers' and writers' buffers) comes from
//   the C++ heap. When that fails, std::bad_alloc reaches the top of the run (Run), which
//   sounds the two tones of the library's allocation failure and ends with "ERROR: Not
//   enough memory to go on" and exit code 255. The library's own "KITSTR01(55): Malloc ..."
//   text is not used: it names the scratch block of the replacement routine KitReplaceString,
//   which texweave does not take: its replacements work in C++ strings.
#include <cstddef>

namespace texweave {

// `size` bytes from malloc, one numbered request per call. On failure prints the request's
// number and size and exits with code 249; it never returns null.
void* CountedAllocate(std::size_t size);

// Ends the run as a failed counted request does, for a block of `size` bytes that the change
// list needs beyond its counted ones: the message shows the number the next counted request
// would have had. Exits with code 249.
[[noreturn]] void ListGrowthFailed(std::size_t size);

// The number of requests made so far, failed ones included.
long CountedRequests();

// Ends the run that has run out of memory elsewhere: two tones, the message, exit code 255.
int ReportOutOfMemory();

}  // namespace texweave

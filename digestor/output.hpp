#pragma once
// Standard output, fully buffered, with its failures caught: a failed write (a full disk, a
// closed pipe) is reported once on standard error and turns into kWriteFailed.
#include <cstddef>

namespace digestor {

// Buffers standard output and makes a closed pipe a write error (EPIPE) instead of a signal.
void StartOutput();

// Writes `count` bytes; false (after the report) when standard output failed.
bool WriteOutput(const char* bytes, std::size_t count);

// Flushes standard output; false (after the report) when it failed, now or before.
bool FinishOutput();

}  // namespace digestor

// SPDX-License-Identifier: MIT
#pragma once
// Standard output with its failures caught. A closed pipe is a write error (EPIPE), never a
// signal that ends the program silently. The first failure of a run is reported once,
// through the program's own reporter, and from then on nothing more is written in that run.
//
// Buffered output leaves in blocks that end at a line end (all that is held goes only when
// no line end is held, and at the flush), so no write ends inside a line that a later write
// finishes; into a pipe a block is at most PIPE_BUF bytes, which the pipe never mixes with
// another writer's, so the lines of programs that share a pipe stay whole.
#include <cstddef>

namespace tool {

enum class Buffering { kFull, kNone };

// Told of the first failure, with its errno value.
using OutputFailureReporter = void (*)(int error);

// Ignores SIGPIPE, so that writing to a closed pipe fails with EPIPE.
void IgnoreBrokenPipes();

// Ignores SIGPIPE and sets up standard output for a run with this buffering and reporter:
// nothing is held, and no failure of an earlier run counts.
void StartOutput(Buffering buffering, OutputFailureReporter reporter);

// Writes `count` bytes; false when standard output has failed, now or before. Unbuffered,
// they leave in one write.
bool WriteOutput(const char* bytes, std::size_t count);

// Writes what is held; false when standard output has failed, now or before.
bool FlushOutput();

// Whether standard output has failed in this run.
bool OutputFailed();

}  // namespace tool

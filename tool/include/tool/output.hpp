// SPDX-License-Identifier: MIT
#pragma once
// Standard output with its failures caught. A closed pipe is a write error (EPIPE), never a
// signal that ends the program silently. The first failure is reported once, through the
// program's own reporter, and from then on nothing more is written.
#include <cstddef>

namespace tool {

enum class Buffering { kFull, kNone };

// Told of the first failure, with its errno value.
using OutputFailureReporter = void (*)(int error);

// Ignores SIGPIPE, so that writing to a closed pipe fails with EPIPE.
void IgnoreBrokenPipes();

// Ignores SIGPIPE and sets up standard output with this buffering and reporter.
void StartOutput(Buffering buffering, OutputFailureReporter reporter);

// Writes `count` bytes; false when standard output has failed, now or before.
bool WriteOutput(const char* bytes, std::size_t count);

// Formats like printf onto standard output; false when it has failed, now or before.
[[gnu::format(printf, 1, 2)]] bool PrintOutput(const char* format, ...);

// Flushes standard output; false when it has failed, now or before.
bool FlushOutput();

// Whether standard output has failed.
bool OutputFailed();

}  // namespace tool

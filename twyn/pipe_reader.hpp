#pragma once
// The reader thread: opens the output file, then copies every chunk that the pipe holds to the
// file and then to the initial standard error, in the order read, until end of file.
#include <cstddef>

namespace twyn {

inline constexpr std::size_t kReadChunkBytes = 64 * 1024;     // one read takes up to this much
inline constexpr std::size_t kReaderStackBytes = 256 * 1024;  // formatted output needs headroom
inline constexpr int kMaxWriteFailureReports = 10;            // file write failures shown per run

// The thread's body. `fileArgument` is the output-file argument less its "#": a leading "+"
// asks for append mode.
void PipeReader(const char* fileArgument);

// Starts PipeReader on a detached thread. False with errno set when it cannot be started.
bool StartPipeReader(const char* fileArgument);

// Reports a failed write to the output file, at most kMaxWriteFailureReports times a run
// unless `always` (the final flush and close).
void ReportWriteFailure(bool always = false);

}  // namespace twyn

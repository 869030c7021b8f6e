#pragma once
// The reader thread: opens the output file, then copies every chunk that the pipe holds to the
// file and then to the initial standard error, in the order read, until end of file.
#include <cstddef>

namespace twyn {

struct Capture;

inline constexpr std::size_t kReadChunkBytes = 64 * 1024;     // one read takes up to this much
inline constexpr std::size_t kReaderStackBytes = 256 * 1024;  // formatted output needs headroom

// The thread's body.
void PipeReader(Capture& capture);

// Starts PipeReader on a detached thread that shares the capture. False with errno set when
// it cannot be started.
bool StartPipeReader(Capture& capture);

}  // namespace twyn

// SPDX-License-Identifier: MIT
#pragma once
// The reader thread: takes up the output file opened for it, then copies every chunk that the pipe
// holds to the file and then to the initial standard error, in the order read, until end of file.
#include <cstddef>
#include <memory>

#include "setup_capture.hpp"

namespace twyn {

struct Capture;

// One read takes up to this much: as much as the enlarged pipe holds, so that a command
// writing at full speed costs one read and one write to each side per pipe's worth.
inline constexpr std::size_t kReadChunkBytes = kPipeBytes;
inline constexpr std::size_t kReaderStackBytes = 256 * 1024;  // formatted output needs headroom

// The thread's body.
void PipeReader(Capture& capture);

// Starts PipeReader on a detached thread that shares the capture. False with errno set when
// it cannot be started.
bool StartPipeReader(const std::shared_ptr<Capture>& capture);

}  // namespace twyn

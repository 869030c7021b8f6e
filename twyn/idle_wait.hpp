// SPDX-License-Identifier: MIT
#pragma once
// The wait after the command has ended, until the capture is complete.
#include <functional>

#include "platform/sleep.hpp"

namespace twyn {

struct Capture;

inline constexpr unsigned kIdlePeriodMs = 250;
// A process that the command left running may keep writing into the pipe; once everything
// that the command wrote has been copied, twyn waits for it at most this long.
inline constexpr unsigned kStragglerLimitMs = 1000;

using Sleeper = std::function<void(unsigned ms)>;

// Returns once the capture is complete: after at least one whole idle period, and once the
// reader has met end of file or a whole period has passed without a read, but never while
// output that the command wrote is still unread or not yet shown. Stragglers of the command
// keep it waiting up to kStragglerLimitMs. `sleep` passes the time.
void WaitForCapture(Capture& capture, bool readerRunning, const Sleeper& sleep = platform::SleepMs);

}  // namespace twyn

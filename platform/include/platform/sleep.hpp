// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Suspends the calling thread for `ms` milliseconds, resuming after signals.
void SleepMs(unsigned ms);

}  // namespace platform

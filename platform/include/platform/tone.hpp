// SPDX-License-Identifier: MIT
#pragma once
// Tones. A process with a terminal sounds it: the console's own tone where the terminal is a
// virtual console that permits it, otherwise the terminal bell; the call then lasts the tone's
// duration, so that tones in a row stay apart. A process without a terminal (a build log, a
// pipe, CI) stays silent and returns at once.

namespace platform {

void Tone(unsigned hz, unsigned ms);

// Tests count tones by installing a sink, which then receives every tone instead of the
// terminal; nullptr restores the terminal.
using ToneSink = void (*)(unsigned hz, unsigned ms);
void SetToneSink(ToneSink sink);

}  // namespace platform

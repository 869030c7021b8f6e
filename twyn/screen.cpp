// SPDX-License-Identifier: MIT
#include "screen.hpp"

#include <cstdarg>
#include <cstdio>

#include "platform/tone.hpp"
#include "tool/say.hpp"

namespace twyn {

// Formats each message into a fixed buffer and passes it on as an argument, so percent signs in it
// stay literal; also sounds the alarm.
void ScreenPrintf(const char* format, ...) {
  char buffer[kScreenMessageBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);  // cuts what does not fit
  va_end(args);
  tool::Say("%s", buffer);
}

void Alarm::BeepOnce() {
  // Reads and clears the flag in one step, so later calls return silently.
  if (!armed_.exchange(false)) return;
  platform::Tone(1300, 80);
  platform::Tone(1000, 80);
  platform::Tone(1300, 80);
}

}  // namespace twyn

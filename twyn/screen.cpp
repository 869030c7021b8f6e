#include "screen.hpp"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "capture_state.hpp"
#include "platform/tone.hpp"

namespace twyn {

int InitialStderr() { return SavedStderr >= 0 ? SavedStderr : STDERR_FILENO; }

void ScreenPrintf(const char* format, ...) {
  char buffer[kScreenMessageBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);  // cuts what does not fit
  va_end(args);
  [[maybe_unused]] const ssize_t ignored = write(InitialStderr(), buffer, std::strlen(buffer));
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void BeepOnce() {
  if (!BeepArmed.exchange(false)) return;
  platform::Tone(1300, 80);
  platform::Tone(1000, 80);
  platform::Tone(1300, 80);
}

}  // namespace twyn

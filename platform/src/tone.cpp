// SPDX-License-Identifier: MIT
#include "platform/tone.hpp"

#include <atomic>

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/sleep.hpp"

namespace platform {
namespace {

std::atomic<ToneSink> g_sink{nullptr};

// The rate of the PC timer that the console's tone generator divides.
constexpr unsigned long kTimerHz = 1193180;

}  // namespace

void Tone(unsigned hz, unsigned ms) {
  if (ToneSink sink = g_sink.load()) {
    sink(hz, ms);
    return;
  }
  const int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;  // no terminal: silent
  const unsigned long period = hz > 0 ? kTimerHz / hz : 0;
  const unsigned long request = (static_cast<unsigned long>(ms & 0xFFFF) << 16) | (period & 0xFFFF);
  if (ioctl(tty, KDMKTONE, request) != 0) {
    const char bell = '\a';
    [[maybe_unused]] ssize_t ignored = write(tty, &bell, 1);
  }
  close(tty);
  SleepMs(ms);
}

void SetToneSink(ToneSink sink) { g_sink.store(sink); }

}  // namespace platform

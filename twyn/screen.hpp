// SPDX-License-Identifier: MIT
#pragma once
// twyn's messages to the initial standard error, and the alarm that sounds at most once per
// run.
#include <atomic>
#include <cstddef>

namespace twyn {

inline constexpr std::size_t kScreenMessageBytes = 300;

// Formats like printf into a buffer of kScreenMessageBytes (a longer message is cut) and
// writes it in one piece through tool::Say, whose descriptor is the initial standard error.
[[gnu::format(printf, 1, 2)]] void ScreenPrintf(const char* format, ...);

// 1300, 1000 and 1300 Hz for 80 ms each, the first time it is called in a run only. Either
// thread may call it; two that fail at the same moment may both sound it.
class Alarm {
 public:
  void BeepOnce();

 private:
  std::atomic<bool> armed_{true};
};

}  // namespace twyn

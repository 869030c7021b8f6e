#pragma once
// Messages to the initial standard error, and the alarm that sounds at most once per run.
#include <cstddef>

namespace twyn {

inline constexpr std::size_t kScreenMessageBytes = 300;

// The initial standard error: the saved duplicate once capture has made it, else handle 2.
int InitialStderr();

// Formats like printf into a buffer of kScreenMessageBytes (a longer message is cut) and
// writes it with one write call to the initial standard error; the result is ignored.
void ScreenPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes all `size` bytes to `fd`, resuming after signals and partial writes.
// False when a write fails.
bool WriteAll(int fd, const char* bytes, std::size_t size);

// 1300, 1000 and 1300 Hz for 80 ms each, the first time it is called in a run only.
void BeepOnce();

}  // namespace twyn

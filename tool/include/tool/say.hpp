// SPDX-License-Identifier: MIT
#pragma once
// The one family of message helpers of every program. A printed line is put together in a
// buffer and leaves in one write, so that the lines of programs that share a pipe or a log
// (parallel build steps) never tear: a write of up to PIPE_BUF bytes to a pipe is never
// mixed with another. Messages go to the message descriptor (standard error unless the
// program names another) after standard output has been flushed, so that lines printed
// before them stay before them; lines of standard output go through the checked writer
// (output.hpp).
#include <cstdarg>
#include <cstddef>
#include <string_view>

namespace tool {

// Where a Line goes.
enum class To { kOutput, kMessages };

// One printed line, built from pieces and written by End in one write. Only a line longer
// than kLineBytes takes more than one: when a piece does not fit, what is held is written
// first. Needs no allocation for a piece that fits, and no C++ runtime library.
class Line {
 public:
  static constexpr std::size_t kLineBytes = 4096;  // PIPE_BUF on Linux

  explicit Line(To to) : to_(to) {}
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  // Adds `bytes` as they are, NUL bytes included.
  Line& Add(std::string_view bytes);
  // Adds the text that printf would print.
  [[gnu::format(printf, 2, 3)]] Line& Format(const char* format, ...);
  Line& VFormat(const char* format, va_list args);

  // Writes what is held. For standard output, false when it has failed, now or before; a
  // failed message is ignored, since there is nowhere left to report it.
  bool End();

 private:
  bool Write(const char* bytes, std::size_t size);

  To to_;
  bool ok_ = true;
  bool flushed_ = false;  // standard output was flushed before the message's first write
  std::size_t size_ = 0;
  char buffer_[kLineBytes];
};

// Formats like printf and writes the whole text as one Line to the message descriptor.
[[gnu::format(printf, 1, 2)]] void Say(const char* format, ...);
void VSay(const char* format, va_list args);

// The descriptor messages go to. twyn names its saved initial standard error while handle 2
// is the capture pipe.
void SetMessageDescriptor(int fd);
int MessageDescriptor();

// Writes all `size` bytes to `fd`, resuming after signals and partial writes.
// False when a write fails.
bool WriteAll(int fd, const char* bytes, unsigned long size);

}  // namespace tool

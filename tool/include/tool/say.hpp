// SPDX-License-Identifier: MIT
#pragma once
// The one family of message helpers of every program: a message goes to the message
// descriptor (standard error unless the program names another) in one write, after standard
// output has been flushed, so that lines printed before it stay before it.
#include <cstdarg>

namespace tool {

// Formats like printf and writes the whole text; a failure to write it is ignored, since
// there is nowhere left to report it.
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

// SPDX-License-Identifier: MIT
#include "tool/say.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "tool/output.hpp"

namespace tool {
namespace {

int g_messageFd = STDERR_FILENO;

}  // namespace

void SetMessageDescriptor(int fd) { g_messageFd = fd; }

int MessageDescriptor() { return g_messageFd; }

bool WriteAll(int fd, const char* bytes, unsigned long size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<unsigned long>(written);
  }
  return true;
}

void VSay(const char* format, va_list args) {
  FlushOutput();
  char small[512];
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  if (length < 0) {
    va_end(again);
    return;
  }
  const auto size = static_cast<std::size_t>(length);
  if (size < sizeof small) {
    WriteAll(g_messageFd, small, size);
  } else if (char* text = static_cast<char*>(std::malloc(size + 1))) {
    // malloc rather than a standard container: the skeleton needs no C++ runtime library, so
    // a program that needs none of its own (quotidia) loads none.
    std::vsnprintf(text, size + 1, format, again);
    WriteAll(g_messageFd, text, size);
    std::free(text);
  }
  va_end(again);
}

void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VSay(format, args);
  va_end(args);
}

}  // namespace tool

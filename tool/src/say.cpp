// SPDX-License-Identifier: MIT
#include "tool/say.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

bool Line::Write(const char* bytes, std::size_t size) {
  if (to_ == To::kOutput) {
    ok_ = WriteOutput(bytes, size) && ok_;
    return ok_;
  }
  if (!flushed_) {
    FlushOutput();
    flushed_ = true;
  }
  WriteAll(g_messageFd, bytes, size);
  return true;
}

Line& Line::Add(std::string_view bytes) {
  if (bytes.size() > sizeof buffer_ - size_) {
    // Too long for the room left: what is held goes first, then a piece that fills the
    // buffer on its own goes straight out.
    if (size_ != 0) Write(buffer_, size_);
    size_ = 0;
    if (bytes.size() > sizeof buffer_) {
      Write(bytes.data(), bytes.size());
      return *this;
    }
  }
  std::memcpy(buffer_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  return *this;
}

Line& Line::VFormat(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const std::size_t room = sizeof buffer_ - size_;
  const int length = std::vsnprintf(buffer_ + size_, room, format, args);
  if (length >= 0 && static_cast<std::size_t>(length) < room) {
    size_ += static_cast<std::size_t>(length);
  } else if (length >= 0) {
    // The text did not fit behind what is held: formatted again on its own, in the buffer
    // when it fits there, else in a block of its own size. malloc rather than a standard
    // container: the skeleton needs no C++ runtime library, so a program that needs none of
    // its own (quotidia) loads none.
    const auto size = static_cast<std::size_t>(length);
    if (size_ != 0) Write(buffer_, size_);
    size_ = 0;
    if (size < sizeof buffer_) {
      std::vsnprintf(buffer_, sizeof buffer_, format, again);
      size_ = size;
    } else if (char* text = static_cast<char*>(std::malloc(size + 1))) {
      std::vsnprintf(text, size + 1, format, again);
      Write(text, size);
      std::free(text);
    }
  }
  va_end(again);
  return *this;
}

Line& Line::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VFormat(format, args);
  va_end(args);
  return *this;
}

bool Line::End() {
  if (size_ != 0) Write(buffer_, size_);
  size_ = 0;
  return to_ == To::kMessages || (ok_ && !OutputFailed());
}

void VSay(const char* format, va_list args) { Line(To::kMessages).VFormat(format, args).End(); }

void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VSay(format, args);
  va_end(args);
}

}  // namespace tool

// SPDX-License-Identifier: MIT
#include "standard_output.hpp"

#include <cstdarg>
#include <cstdio>

#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/output.hpp"
#include "tool/say.hpp"

namespace texweave {
namespace {

// Formats in two calls: the first, given no buffer, only measures, and the second writes into a
// string of that length. A negative length, which means a formatting error, gives an empty string,
// as a length of zero does.
std::string VFormatted(const char* format, va_list args) {
  // The measuring call uses up args, so the second call needs a copy taken before it.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  std::string text;
  if (length > 0) {
    // One byte more for the NUL that vsnprintf writes: for "abc" the string is 4 long, then cut
    // back to 3.
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.pop_back();
  }
  va_end(again);
  return text;
}

}  // namespace

void StartStandardOutput() {
  // The first failure is reported once, at the end of the run (FinishStandardOutput).
  tool::StartOutput(tool::Buffering::kNone, nullptr);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void Print(std::string_view bytes) { tool::WriteOutput(bytes.data(), bytes.size()); }

void PrintFormatted(const char* format, ...) {
  if (tool::OutputFailed()) return;
  va_list args;
  va_start(args, format);
  const std::string text = VFormatted(format, args);
  va_end(args);
  Print(text);
}

int FinishStandardOutput(int code) {
  if (!tool::OutputFailed()) return code;
  tool::Say("%s", messages::kWriteErrorStdout);
  // A run that has failed already keeps its own code; only success gives way to the write error.
  return code == kExitSuccess ? kExitInOutError : code;
}

std::string Formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormatted(format, args);
  va_end(args);
  return text;
}

void SayBytes(std::string_view message) {
  tool::FlushOutput();
  tool::WriteAll(tool::MessageDescriptor(), message.data(), message.size());
}

}  // namespace texweave

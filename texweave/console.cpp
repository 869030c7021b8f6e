/*
 * Sets up the standard streams and gives the rest of the program its ways to write text or build
 * it.
 */
#include "console.hpp"

#include <cstdarg>
#include <cstdio>

#include "messages.hpp"
#include "tool/output.hpp"
#include "tool/say.hpp"

namespace texweave {

// Must run before any other output, since setvbuf has to precede other operations on a stream.
void StartConsole() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  tool::Say(text::kBanner, text::kVersionMajor, text::kVersionMinor);
}

void Print(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

void PrintFormatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stdout, format, args);
  va_end(args);
}

std::string Formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up `args`, so the second pass needs its own copy.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string result;
  if (length > 0) {
    // One more byte for the NUL that vsnprintf writes, dropped again below.
    result.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(result.data(), result.size(), format, again);
    result.pop_back();
  }
  va_end(again);
  return result;
}

void SayBytes(std::string_view message) {
  tool::FlushOutput();
  tool::WriteAll(tool::MessageDescriptor(), message.data(), message.size());
}

}  // namespace texweave

// SPDX-License-Identifier: MIT
// KitParseGetNextToken on random lines and options records within the documented limits:
// a known result code; on failure an empty token and an unmoved cursor; on success a token
// within its buffer and a cursor that moved forward within the line.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.hpp"
#include "kitlib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Input input(data, size);
  const std::uint8_t mode = input.Byte();
  const int32_t tokenSize = 2 + input.Byte() % 64;
  std::string white = input.Text(100);
  std::string singles = input.Text(99);
  const char escape = static_cast<char>(input.Byte());
  std::string line = input.Text(4000, '\0');
  if (white.empty()) white.push_back(' ');

  const KitParseOptions opts{white.c_str(), (mode & 2) != 0 ? singles.c_str() : nullptr,
                             (mode & 4) != 0 ? escape : '\0'};
  const KitParseOptions* chosen = (mode & 1) != 0 ? &opts : nullptr;

  std::vector<char> token(static_cast<std::size_t>(tokenSize) + 16, 'Z');
  char* cursor = line.data();
  char* const end = line.data() + line.size();
  for (int calls = 0; calls < 2000; ++calls) {
    char* const before = cursor;
    const int32_t result = KitParseGetNextToken(chosen, token.data(), tokenSize, &cursor);
    for (std::size_t i = static_cast<std::size_t>(tokenSize); i < token.size(); ++i) {
      if (token[i] != 'Z') std::abort();  // written past the buffer
    }
    if (result < 0) {
      if (result < KIT_TOKEN_BAD_AFTER_QUOTE) std::abort();
      if (token[0] != '\0' || cursor != before) std::abort();
      break;
    }
    if (result > KIT_TOKEN_SINGLE) std::abort();
    if (std::memchr(token.data(), '\0', static_cast<std::size_t>(tokenSize)) == nullptr) {
      std::abort();
    }
    if (cursor <= before || cursor > end) std::abort();
    if (result == KIT_TOKEN_SINGLE && std::strlen(token.data()) != 1) std::abort();
  }
  return 0;
}

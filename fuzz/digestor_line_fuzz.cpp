// SPDX-License-Identifier: MIT
// DIGESTOR's reader of the input file's lines on arbitrary lines, against KITLIB's parsing
// routines with their default sets: the same kind of line, the same rest, the same fields.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.hpp"
#include "kitlib.h"
#include "line_reader.hpp"

namespace {

using namespace digestor;

const char* const kWords[] = {" ", "\t", "\r", "\n", "\"", "'", ";;", ";", "~", "\\", "$P1"};

char g_kit[kLineSize];
char g_own[kLineSize];
char g_token[kLineSize];
DataLine g_data;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Input input(data, size);
  const std::string line = input.Words(kMaxLine, kWords).substr(0, kMaxLine);
  std::memcpy(g_kit, line.c_str(), line.size() + 1);
  std::memcpy(g_own, line.c_str(), line.size() + 1);

  KitParseRemoveTrailingWhiteSpc(nullptr, g_kit, ";;");
  char* cursor = KitParsePointPastWhiteSpace(nullptr, g_kit);
  char* first = nullptr;
  char* end = nullptr;
  const LineKind kind = ClassifyLine(g_own, first, end);
  if (std::string(first, end) != cursor || *end != '\0') std::abort();
  const LineKind expected = *cursor == '\0' || *cursor == ';' ? LineKind::kSkipped
                            : *cursor == '~'                  ? LineKind::kCopy
                                                              : LineKind::kData;
  if (kind != expected) std::abort();
  if (kind != LineKind::kData) return 0;
  ReadFields(first, end, g_data);
  for (int i = 0; i < kFieldCount; ++i) {
    KitParseGetNextToken(nullptr, g_token, static_cast<int>(kLineSize), &cursor);
    if (std::strcmp(g_token, g_data.fields[i]) != 0) std::abort();
    if (std::strlen(g_token) != g_data.fieldLengths[i]) std::abort();
  }
  return 0;
}

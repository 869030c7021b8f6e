// SPDX-License-Identifier: MIT
#include "parse_line.hpp"

#include <cstdint>
#include <cstring>

#include "kitlib.h"

namespace digestor {

LineKind ClassifyInputLine(const InputLine& line, char*& first, char*& end) {
  KitParseRemoveTrailingWhiteSpc(nullptr, line.text, ";;");
  first = KitParsePointPastWhiteSpace(nullptr, line.text);
  end = first + std::strlen(first);
  const LineKind kind = *first == '\0' || *first == ';' ? LineKind::kSkipped
                        : *first == '~'                 ? LineKind::kCopy
                                                        : LineKind::kData;
  if (line.beyond == '\0') {
    const bool fits = static_cast<std::size_t>(end - line.text) <= kMaxLine;
    return kind == LineKind::kSkipped || fits ? kind : LineKind::kTooLong;
  }
  // A character stands behind the kept part: the text reaches past kMaxLine, and where the
  // kept part is white space alone, that character is the first one of the line.
  if (kind != LineKind::kSkipped) return LineKind::kTooLong;
  return first == end && line.beyond != ';' ? LineKind::kTooLong : LineKind::kSkipped;
}

void ReadFields(char* first, DataLine& data) {
  char* cursor = first;
  for (int i = 0; i < kFieldCount; ++i) {
    // The result is not needed: a field that is missing or cannot be read comes out empty.
    KitParseGetNextToken(nullptr, data.fields[i], static_cast<std::int32_t>(kLineSize), &cursor);
    data.fieldLengths[i] = std::strlen(data.fields[i]);
  }
}

}  // namespace digestor

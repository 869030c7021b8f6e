// SPDX-License-Identifier: MIT
#include "line_reader.hpp"

#include <cstring>

namespace digestor {
namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

const char* SkipWhite(const char* at, const char* end) {
  while (at < end && IsWhite(*at)) ++at;
  return at;
}

}  // namespace

LineKind ClassifyLine(char* line, char*& first, char*& end) {
  end = line + std::strlen(line);
  if (char* comment = std::strstr(line, ";;"); comment != nullptr) end = comment;
  while (end > line && IsWhite(end[-1])) --end;
  *end = '\0';
  first = line + (SkipWhite(line, end) - line);
  if (first == end || *first == ';') return LineKind::kSkipped;
  return *first == '~' ? LineKind::kCopy : LineKind::kData;
}

LineKind ClassifyInputLine(const InputLine& line, char*& first, char*& end) {
  const LineKind kind = ClassifyLine(line.text, first, end);
  if (line.beyond == '\0') {
    const bool fits = static_cast<std::size_t>(end - line.text) <= kMaxLine;
    return kind == LineKind::kSkipped || fits ? kind : LineKind::kTooLong;
  }
  // A character stands behind the kept part: the text reaches past kMaxLine, and where the
  // kept part is white space alone, that character is the first one of the line.
  if (kind != LineKind::kSkipped) return LineKind::kTooLong;
  return first == end && line.beyond != ';' ? LineKind::kTooLong : LineKind::kSkipped;
}

void ReadFields(const char* first, const char* end, DataLine& data) {
  const char* cursor = first;
  int field = 0;
  for (; field < kFieldCount; ++field) {
    const char* at = SkipWhite(cursor, end);
    if (at == end) break;  // no field left
    const char* start = at;
    const char* stop = at;
    if (*at == '"' || *at == '\'') {
      const auto* close = static_cast<const char*>(
          std::memchr(at + 1, *at, static_cast<std::size_t>(end - at - 1)));
      if (close == nullptr) break;                         // the line ends inside the quotes
      if (close + 1 < end && !IsWhite(close[1])) break;  // something sticks to the quote
      start = at + 1;
      stop = close;
      cursor = close + 1;
    } else {
      while (stop < end && !IsWhite(*stop)) ++stop;
      cursor = stop;
    }
    const auto length = static_cast<std::size_t>(stop - start);
    std::memcpy(data.fields[field], start, length);
    data.fields[field][length] = '\0';
    data.fieldLengths[field] = length;
  }
  for (; field < kFieldCount; ++field) {
    data.fields[field][0] = '\0';
    data.fieldLengths[field] = 0;
  }
}

}  // namespace digestor

// SPDX-License-Identifier: MIT
#include "definitions.hpp"

#include <algorithm>
#include <cstdio>

#include "kit/parse.hpp"
#include "kit/replace.hpp"

namespace texweave {

int ReadField(std::string_view text, std::size_t& pos, std::string& field) {
  const kit::ParseSets sets;
  field.clear();
  std::size_t at = kit::SkipWhiteSpace(sets, text, pos);
  if (at >= text.size()) return kFieldNone;
  const char delimiter = text[at++];
  const std::size_t close = text.find(delimiter, at);
  if (close == std::string_view::npos) return kFieldUnclosed;
  field.assign(text.substr(at, close - at));
  pos = kit::SkipWhiteSpace(sets, text, close + 1);
  return kFieldOk;
}

bool ReadDefinitionFields(std::string_view line, std::size_t pos, std::string& from,
                          std::string& to) {
  return ReadField(line, pos, from) == kFieldOk && ReadField(line, pos, to) == kFieldOk &&
         pos >= line.size();
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower-case digits do not make an escape
}

// The lowest code from `from` on whose escape stands in `text`, or 256 when there is none.
int NextEscapeCode(std::string_view text, int from) {
  int lowest = 256;
  for (std::size_t at = text.find("<$0x"); at != std::string_view::npos;
       at = text.find("<$0x", at + 1)) {
    if (at + 6 >= text.size() || text[at + 6] != '>') continue;
    const int high = HexDigit(text[at + 4]);
    const int low = HexDigit(text[at + 5]);
    if (high < 0 || low < 0) continue;
    const int code = high * 16 + low;
    if (code >= from && code != 0) lowest = std::min(lowest, code);
  }
  return lowest;
}

}  // namespace

void ConvertEscapes(std::string& text) {
  // The passes run for the codes 1 to 255 in turn; a pass whose escape does not stand in the
  // text changes nothing, so the loop goes straight to the next code that does.
  char escape[8];
  for (int code = NextEscapeCode(text, 1); code <= 255; code = NextEscapeCode(text, code + 1)) {
    std::snprintf(escape, sizeof escape, "<$0x%02X>", static_cast<unsigned>(code));
    const char character = static_cast<char>(code);
    kit::ReplaceAll(text, escape, std::string_view(&character, 1));
  }
}

ListChange Define(ChangeList& list, std::string from, std::optional<std::string> to) {
  ConvertEscapes(from);
  ListChange change;
  change.removed = list.Remove(from);
  if (!to) return change;
  ConvertEscapes(*to);
  change.appended = &list.Append(from, *to);
  return change;
}

}  // namespace texweave

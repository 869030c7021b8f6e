#include "definitions.hpp"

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

void ConvertEscapes(std::string& text) {
  // An escape holds "<$0x"; once none is left, no later pass can replace anything.
  constexpr std::string_view kMark = "<$0x";
  if (text.find(kMark) == std::string::npos) return;
  char escape[8];
  for (int code = 1; code <= 255; ++code) {
    std::snprintf(escape, sizeof escape, "<$0x%02X>", static_cast<unsigned>(code));
    const char character = static_cast<char>(code);
    kit::ReplaceAll(text, escape, std::string_view(&character, 1));
    if (text.find(kMark) == std::string::npos) return;
  }
}

void Define(ChangeList& list, std::string from, std::optional<std::string> to) {
  ConvertEscapes(from);
  list.Remove(from);
  if (!to) return;
  ConvertEscapes(*to);
  list.Append(from, *to);
}

}  // namespace texweave

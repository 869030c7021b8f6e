#include "directives.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "changes_file.hpp"
#include "messages.hpp"

namespace texweave {
namespace {

enum class Directive {
  kRemoveBlankLines,
  kKeepBlankLines,
  kLevelUp,
  kLevelDown,
  kLevelSet,
  kMarginUp,
  kMarginDown,
  kMarginSet,
  kStopChanges,
  kStartChanges,
  kDefine,
};

struct DirectiveWord {
  std::string_view word;  // compared over its whole length, case-sensitive
  Directive directive;
};

// In the order of comparison; the first word that the line begins with decides.
constexpr DirectiveWord kWords[] = {
    {"<$RemoveBlankLines>", Directive::kRemoveBlankLines},
    {"<$KeepBlankLines>", Directive::kKeepBlankLines},
    {"<$Level+>", Directive::kLevelUp},
    {"<$Level->", Directive::kLevelDown},
    {"<$Level=", Directive::kLevelSet},
    {"<$Margin+>", Directive::kMarginUp},
    {"<$Margin->", Directive::kMarginDown},
    {"<$Margin=", Directive::kMarginSet},
    {"$StopTextChanges", Directive::kStopChanges},
    {"$StartTextChanges", Directive::kStartChanges},
    {text::kDefineKeyword, Directive::kDefine},
};

// The decimal number at the start of `text` as strtol reads it: white space, a sign, digits;
// 0 without digits. A value beyond the counter's range stops at its limit.
std::int32_t ReadNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t{INT32_MAX} + 1);
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Moves a counter by one; it wraps at the ends of its range as a 32-bit counter does.
std::int32_t Step(std::int32_t value, int by) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(by));
}

void SetCounter(std::int32_t& counter, std::string& counterText, std::int32_t value,
                RunState& state) {
  counter = value;
  counterText = std::to_string(value);
  ++state.countersGeneration;
}

}  // namespace

bool CarryOutDirective(std::string_view text, const char* inFileName, std::int64_t lineNumber,
                       RunState& state) {
  // Every directive word begins with one of these two characters.
  if (text.empty() || (text[0] != '<' && text[0] != '$')) return false;
  for (const DirectiveWord& entry : kWords) {
    if (!text.starts_with(entry.word)) continue;
    const std::string_view rest = text.substr(entry.word.size());
    switch (entry.directive) {
      case Directive::kRemoveBlankLines: state.removeBlankLines = true; break;
      case Directive::kKeepBlankLines: state.removeBlankLines = false; break;
      case Directive::kLevelUp: SetCounter(state.level, state.levelText, Step(state.level, 1), state); break;
      case Directive::kLevelDown: SetCounter(state.level, state.levelText, Step(state.level, -1), state); break;
      case Directive::kLevelSet: SetCounter(state.level, state.levelText, ReadNumber(rest), state); break;
      case Directive::kMarginUp: SetCounter(state.margin, state.marginText, Step(state.margin, 1), state); break;
      case Directive::kMarginDown: SetCounter(state.margin, state.marginText, Step(state.margin, -1), state); break;
      case Directive::kMarginSet: SetCounter(state.margin, state.marginText, ReadNumber(rest), state); break;
      case Directive::kStopChanges: state.stopped = true; break;
      case Directive::kStartChanges: state.stopped = false; break;
      case Directive::kDefine: DefineInLine(text, inFileName, lineNumber, state.changes); break;
    }
    return true;
  }
  return false;
}

}  // namespace texweave

// SPDX-License-Identifier: MIT
#include "directives.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "definitions.hpp"
#include "kit/parse.hpp"
#include "messages.hpp"
#include "tool/say.hpp"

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
    {messages::kDefineKeyword, Directive::kDefine},
};

// The decimal number at the start of `text`: white space (the parsing routines' default set,
// so not vertical tab or form feed), a sign, digits; 0 without digits. A value beyond the
// counter's range stops at its limit.
std::int32_t ReadNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(kit::kDefaultWhiteSpace);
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

}  // namespace

bool CarryOutDirective(std::string_view text, const char* inFileName, std::int64_t lineNumber,
                       Options& options, Counters& counters, ChangeList& changes,
                       ListChange& defined) {
  // Every directive word begins with one of these two characters.
  if (text.empty() || (text[0] != '<' && text[0] != '$')) return false;
  for (const DirectiveWord& entry : kWords) {
    if (!text.starts_with(entry.word)) continue;
    const std::string_view rest = text.substr(entry.word.size());
    switch (entry.directive) {
      case Directive::kRemoveBlankLines: options.removeBlankLines = true; break;
      case Directive::kKeepBlankLines: options.removeBlankLines = false; break;
      case Directive::kLevelUp: counters.level.Step(1); break;
      case Directive::kLevelDown: counters.level.Step(-1); break;
      case Directive::kLevelSet: counters.level.Set(ReadNumber(rest)); break;
      case Directive::kMarginUp: counters.margin.Step(1); break;
      case Directive::kMarginDown: counters.margin.Step(-1); break;
      case Directive::kMarginSet: counters.margin.Set(ReadNumber(rest)); break;
      case Directive::kStopChanges: options.stopped = true; break;
      case Directive::kStartChanges: options.stopped = false; break;
      case Directive::kDefine: defined = DefineInLine(text, inFileName, lineNumber, changes); break;
    }
    return true;
  }
  return false;
}

ListChange DefineInLine(std::string_view directive, const char* inFileName, std::int64_t lineNumber,
                        ChangeList& changes) {
  const kit::ParseSets sets;
  const std::string_view line = directive.substr(0, kit::TrimmedLength(sets, directive, ";;"));
  const int number = static_cast<int>(lineNumber);
  // The keyword token, and whatever runs on from it up to white space, is skipped: its
  // buffer is as long as the line, so the word always fits, however long it runs on.
  std::string keyword;
  std::size_t pos = 0;
  kit::NextToken(sets, line, pos, keyword);

  std::string from;
  std::string to;
  if (!ReadDefinitionFields(line, pos, from, to)) {
    tool::Line(tool::To::kMessages)
        .Format(messages::kInlineBadHead, inFileName, number)
        .Add(line)
        .Add(messages::kInlineBadTail)
        .End();
    return {};
  }
  // The notes show the texts as written, before their escapes are converted.
  tool::Line note(tool::To::kOutput);
  if (to.empty()) {
    note.Format(messages::kWillRemoveHead, inFileName, number)
        .Add(from)
        .Add(messages::kWillRemoveTail)
        .End();
    return Define(changes, std::move(from), std::nullopt);
  }
  note.Format(messages::kWillTranslateHead, inFileName, number)
      .Add(from)
      .Add(messages::kWillTranslateMiddle)
      .Add(to)
      .Add(messages::kWillTranslateTail)
      .End();
  return Define(changes, std::move(from), std::move(to));
}

}  // namespace texweave

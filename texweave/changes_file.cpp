// SPDX-License-Identifier: MIT
#include "changes_file.hpp"

#include <array>
#include <string>

#include "definitions.hpp"
#include "exit_codes.hpp"
#include "kit/parse.hpp"
#include "messages.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"

namespace texweave {
namespace {

// The buffer that the first token of a line is read into: a word of more than 1000
// characters does not fit, and is not the keyword.
constexpr std::size_t kKeywordBuffer = 1001;

// One line of the changes file: kGoOn when it is blank, a comment or a good definition.
int LoadLine(std::string_view whole, int lineNumber, const char* path, ChangeList& list) {
  const kit::ParseSets sets;
  const std::string_view line = whole.substr(0, kit::TrimmedLength(sets, whole, ";;"));
  std::size_t pos = kit::SkipWhiteSpace(sets, line);
  if (pos >= line.size() || line[pos] == ';') return tool::kGoOn;

  std::array<char, kKeywordBuffer> keyword{};
  std::size_t length = 0;
  kit::NextToken(sets, line, pos, keyword, length);
  if (std::string_view(keyword.data(), length) != messages::kDefineKeyword) {
    tool::Say(messages::kLineInvalid, lineNumber, path);
    return kExitBadDefinition;
  }
  std::string from;
  std::string to;
  if (!ReadDefinitionFields(line, pos, from, to)) {
    tool::Say(messages::kLineBadlyFormatted, lineNumber, path);
    return kExitBadDefinition;
  }
  // The list is loaded before the engine is made from it: nobody else keeps its entries yet.
  Define(list, std::move(from), std::move(to));
  return tool::kGoOn;
}

}  // namespace

int LoadChangesFile(LineReader& reader, const char* path, ChangeList& list) {
  std::string_view line;
  int lineNumber = 0;
  int result = tool::kGoOn;
  while (result == tool::kGoOn && reader.Next(line)) {
    result = LoadLine(line, ++lineNumber, path, list);
  }
  if (result == tool::kGoOn && reader.Failed()) {
    tool::Say(messages::kReadErrorChanges, path);
    result = kExitChangesReadError;
  }
  return result;
}

int CheckDefinitions(const char* path, const ChangeList& list) {
  if (!list.Empty()) return tool::kGoOn;
  tool::Say(messages::kNoDefinitions, path);
  return kExitNoDefinitions;
}

}  // namespace texweave

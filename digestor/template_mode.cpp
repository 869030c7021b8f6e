#include "template_mode.hpp"

#include <cstdio>
#include <cstring>

#include "exit_codes.hpp"
#include "expand.hpp"
#include "kitlib.h"
#include "messages.hpp"
#include "tool/output.hpp"
#include "tool/say.hpp"

namespace digestor {
namespace {

struct Run {
  const char* inputFile;
  PreparedTemplate prepared;
  DataLine data;
  char expanded[kExpansionSize];
};

bool WriteLine(const char* text, std::size_t length) {
  return tool::WriteOutput(text, length) && tool::WriteOutput("\n", 1);
}

// Fields, hash texts and hidden forms of a data line, then the expanded template.
int ExpandDataLine(Run& run, char* first, int lineNumber) {
  DataLine& data = run.data;
  // A missing or rejected field reads as empty: the reader leaves an empty token and does not
  // move past a rejected one, so every later field is empty too.
  char* cursor = first;
  for (int i = 0; i < kFieldCount; ++i) {
    KitParseGetNextToken(nullptr, data.fields[i], static_cast<int>(kLineSize), &cursor);
    data.fieldLengths[i] = std::strlen(data.fields[i]);
  }

  for (int i = 0; i < kFieldCount; ++i) {
    switch (HashPassword(data.fields[i], data.hashes[i])) {
      case HashStatus::kDone:
        break;
      case HashStatus::kPasswordTooLong:
        tool::Say(messages::kFieldTooLong, i + 1, lineNumber, run.inputFile);
        return kExitTextTooLong;
      case HashStatus::kVariantTooLong:
        tool::Say(messages::kVariantTooLongAt, lineNumber, run.inputFile);
        return kExitVariantTooLong;
    }
  }
  for (int i = 0; i < kFieldCount; ++i) {
    if (!HideField(data, i)) {
      tool::Say(messages::kHiddenTooLong, i + 1, lineNumber, run.inputFile);
      return kExitHiddenTooLong;
    }
  }
  const std::size_t length =
      run.prepared.fits ? ExpandLine(run.prepared, data, run.expanded) : kMaxLine + 1;
  if (length > kMaxLine) {
    tool::Say(messages::kLineTooLong, lineNumber, run.inputFile);
    return kExitLineTooLong;
  }
  return WriteLine(run.expanded, length) ? kExitTemplateDone : kExitWriteFailed;
}

int HandleLine(Run& run, char* line, int lineNumber) {
  // The comment cut comes first, also inside quotes.
  KitParseRemoveTrailingWhiteSpc(nullptr, line, ";;");
  char* first = KitParsePointPastWhiteSpace(nullptr, line);
  if (*first == '\0' || *first == ';') return kExitTemplateDone;
  if (*first == '~') {
    const char* rest = first + 1;
    return WriteLine(rest, std::strlen(rest)) ? kExitTemplateDone : kExitWriteFailed;
  }
  return ExpandDataLine(run, first, lineNumber);
}

}  // namespace

int RunTemplate(const char* inputFile, const char* templ) {
  std::FILE* in = std::fopen(inputFile, "r");
  if (in == nullptr) {
    tool::Say(messages::kCannotOpen, inputFile);
    return kExitCannotOpenInput;
  }
  static Run run;  // large buffers: they live for the whole run, off the stack
  run.inputFile = inputFile;
  PrepareTemplate(templ, run.prepared);

  char line[kLineSize];
  int lineCount = 0;  // every read that returned a line, skipped ones included
  int result = kExitTemplateDone;
  while (result == kExitTemplateDone && std::fgets(line, static_cast<int>(kLineSize), in) != nullptr) {
    ++lineCount;
    result = HandleLine(run, line, lineCount);
  }
  if (result == kExitTemplateDone && std::ferror(in)) {
    tool::Say(messages::kReadError, lineCount + 1, inputFile);
    result = kExitReadError;
  }
  std::fclose(in);
  return result;
}

}  // namespace digestor

// SPDX-License-Identifier: MIT
#include "template_mode.hpp"

#include <cstdio>
#include <cstring>

#include "exit_codes.hpp"
#include "expand.hpp"
#include "input_reader.hpp"
#include "messages.hpp"
#include "parse_line.hpp"
#include "tool/output.hpp"
#include "tool/say.hpp"

namespace digestor {
namespace {

struct Run {
  const char* inputFile;
  VariantChecksum variant;  // looked up once: the environment does not change during the run
  PreparedTemplate prepared;
  DataLine data;
  char expanded[kStepwiseSize];  // the expanded line and its line end
};

// Prints the `length` characters at `text` and a line end, in one write; `text` has room
// for the line end.
bool WriteLine(char* text, std::size_t length) {
  text[length] = '\n';
  return tool::WriteOutput(text, length + 1);
}

// Checks that every field of the data line can be hashed, then makes the hash texts and
// hidden forms that the expansion takes: with `all` every one, else those that the
// template's plan puts in.
int MakeValues(Run& run, bool all, int lineNumber) {
  DataLine& data = run.data;
  const ExpansionPlan& plan = run.prepared.plan;
  for (int i = 0; i < kFieldCount; ++i) {
    const HashStatus status =
        all || plan.Uses(i)
            ? HashWithVariant(run.variant, data.fields[i], data.fieldLengths[i], data.hashes[i])
            : CheckHashable(run.variant, data.fieldLengths[i]);
    switch (status) {
      case HashStatus::kDone: break;
      case HashStatus::kPasswordTooLong:
        tool::Say(messages::kFieldTooLong, i + 1, lineNumber, run.inputFile);
        return kExitTextTooLong;
      case HashStatus::kVariantTooLong:
        tool::Say(messages::kVariantTooLongAt, lineNumber, run.inputFile);
        return kExitVariantTooLong;
    }
  }
  for (int i = 0; i < kFieldCount; ++i) {
    if (!all && !plan.Uses(kFieldCount + i)) continue;
    if (!HideField(data, i)) {
      tool::Say(messages::kHiddenTooLong, i + 1, lineNumber, run.inputFile);
      return kExitHiddenTooLong;
    }
  }
  return kExitTemplateDone;
}

// Fields, hash texts and hidden forms of a data line, then the expanded template.
int ExpandDataLine(Run& run, char* first, int lineNumber) {
  ReadFields(first, run.data);
  const PreparedTemplate& prepared = run.prepared;
  int code = MakeValues(run, !prepared.plan.usable, lineNumber);
  if (code != kExitTemplateDone) return code;
  std::size_t length = kMaxLine + 1;  // a template over 1000 characters never fits
  if (PlanHolds(prepared, run.data)) {
    length = ExpandByPlan(prepared.plan, run.data, run.expanded);
  } else if (prepared.fits) {
    if (prepared.plan.usable) code = MakeValues(run, true, lineNumber);  // the rest of them
    if (code != kExitTemplateDone) return code;
    length = ExpandStepwise(prepared, run.data, run.expanded);
  }
  if (length > kMaxLine) {
    tool::Say(messages::kLineTooLong, lineNumber, run.inputFile);
    return kExitLineTooLong;
  }
  return WriteLine(run.expanded, length) ? kExitTemplateDone : kExitWriteFailed;
}

int HandleLine(Run& run, const InputLine& line, int lineNumber) {
  char* first = nullptr;
  char* end = nullptr;
  switch (ClassifyInputLine(line, first, end)) {
    case LineKind::kSkipped: return kExitTemplateDone;
    case LineKind::kTooLong:
      tool::Say(messages::kInputLineTooLong, lineNumber, run.inputFile);
      return kExitInputLineTooLong;
    case LineKind::kCopy:  // the line end goes on the text's NUL
      return WriteLine(first + 1, static_cast<std::size_t>(end - first - 1)) ? kExitTemplateDone
                                                                             : kExitWriteFailed;
    case LineKind::kData: break;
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
  run.variant = ComputeVariantChecksum();
  PrepareTemplate(templ, run.prepared);

  InputReader reader(in);
  InputLine line;
  int lineCount = 0;  // every line read whole, skipped ones included
  int result = kExitTemplateDone;
  while (result == kExitTemplateDone && reader.Next(line)) {
    ++lineCount;
    result = HandleLine(run, line, lineCount);
  }
  if (result == kExitTemplateDone && reader.Failed()) {
    tool::Say(messages::kReadError, lineCount + 1, inputFile);
    result = kExitReadError;
  }
  std::fclose(in);
  return result;
}

}  // namespace digestor

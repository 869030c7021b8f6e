// SPDX-License-Identifier: MIT
#include "line_loop.hpp"

#include <string>

#include "change_engine.hpp"
#include "counters.hpp"
#include "directives.hpp"
#include "engine/thresholds.hpp"
#include "engine/white_space.hpp"
#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/say.hpp"

namespace texweave {
namespace {

// The debug traces of change application, on standard output.
class DebugTrace final : public RuleObserver {
 public:
  void Replaced(const Rule& rule, std::string_view line) override {
    tool::Line(tool::To::kOutput)
        .Add(messages::kTraceFrom)
        .Add(rule.from)
        .Add(messages::kTraceTo)
        .Add(rule.to)
        .Add(messages::kTraceToEnd)
        .End();
    tool::Line(tool::To::kOutput).Add(messages::kTraceAfter).Add(line).Add("\n").End();
  }
  void FilledBlank(const Rule& rule) override {
    tool::Line(tool::To::kOutput).Add(messages::kTraceBlank).Add(rule.to).Add("\n").End();
  }
};

// Drops the trailing white space of `line` and returns where its first other character is.
std::size_t TrimLine(std::string& line) {
  std::size_t end = line.size();
  while (end > 0 && IsWhite(line[end - 1])) --end;
  line.resize(end);
  std::size_t first = 0;
  while (first < end && IsWhite(line[first])) ++first;
  return first;
}

// Whether `input`, from the reader, is a line that the loop would write as it
// stands unless a change touches it: it ends with its newline and no white space before it,
// and it cannot be a directive, which begins with "<" or "$" after its leading white space.
// The reader's room behind the line lets the white space be skipped in blocks.
bool PlainLine(std::string_view input) {
  const std::size_t n = input.size();
  if (n < 2 || input[n - 1] != '\n' || IsWhite(input[n - 2])) return false;
  const char first = IsWhite(input[0]) ? input[FirstNotWhite(input.data())] : input[0];
  return first != '<' && first != '$';
}

}  // namespace

int RunLines(const FileNames& files, Options& options, ChangeList& changes, const DateTexts& dates,
             LineReader& reader, LineWriter& writer, LineCounts& counts) {
  Counters counters;
  ChangeEngine engine(changes);
  DebugTrace trace;
  std::string line;
  std::string_view input;
  // Runs of plain lines, and the bare newlines among them, go through the engine's door at
  // once where nothing but change application is done to a line: the loop would write each
  // as the engine leaves it. Only a directive changes the options or the rules.
  const auto mayTakeRuns = [&] {
    return !options.debug && !options.stopped && !options.removeBlankLines && engine.TakesRuns();
  };
  bool takeRuns = mayTakeRuns();
  for (;;) {
    if (takeRuns) {
      std::size_t lines = 0;
      if (reader.NextRun(input, lines, thresholds::kRunBytes)) {
        counts.read += static_cast<std::int64_t>(lines);
        counts.processed += static_cast<std::int64_t>(lines);
        if (!engine.TakeRun(input, writer, line)) {
          tool::Say(messages::kWriteErrorOutput, files.outFile);
          return kExitInOutError;
        }
        continue;
      }
    }
    if (!reader.Next(input)) break;
    ++counts.read;
    std::string_view result = input;
    if (!options.debug && !options.stopped && PlainLine(input)) {
      // Most lines are plain: the engine takes them as the reader gives them, and writes them
      // itself where it can, as they stand or rewritten in one pass.
      ++counts.processed;
      const RuleSet::LineFate fate = engine.TakeLine(input, writer, line, options.removeBlankLines);
      if (fate == RuleSet::LineFate::kWritten) continue;
      if (fate == RuleSet::LineFate::kChanged) result = line;
    } else {
      line.assign(input);
      const std::size_t first = TrimLine(line);
      line.push_back('\n');
      ListChange defined;
      if (CarryOutDirective(std::string_view(line).substr(first), files.inFile, counts.read,
                            options, counters, changes, defined)) {
        engine.Update(defined);
        takeRuns = mayTakeRuns();
        continue;
      }
      if (options.debug) {
        tool::Line(tool::To::kOutput).Add(messages::kTraceSource).Add(line).End();
      }
      if (options.stopped) {
        engine.FillReferences(counters, dates, line);
      } else {
        ++counts.processed;
        engine.ApplyChanges(line, options.debug ? &trace : nullptr);
      }
      result = line;
    }
    if (options.removeBlankLines && IsBlank(result)) continue;
    if (!writer.Write(result)) {
      tool::Say(messages::kWriteErrorOutput, files.outFile);
      return kExitInOutError;
    }
  }
  if (reader.Failed()) {
    tool::Say(messages::kReadErrorInput, files.inFile);
    return kExitInOutError;
  }
  if (!writer.Flush()) {
    tool::Say(messages::kWriteErrorOutput, files.outFile);
    return kExitInOutError;
  }
  return kExitSuccess;
}

}  // namespace texweave

// The copy of the input to the output, line by line, and the end of the run.
#include <cstdio>
#include <string>

#include <sys/stat.h>

#include "change_engine.hpp"
#include "directives.hpp"
#include "driver.hpp"
#include "exit_codes.hpp"
#include "line_reader.hpp"
#include "line_writer.hpp"
#include "messages.hpp"
#include "summary.hpp"
#include "white_space.hpp"

namespace texweave {
namespace {

// The debug traces of change application, on standard output.
class DebugTrace final : public RuleObserver {
 public:
  void Replaced(const Rule& rule, std::string_view line) override {
    text::Put(stdout, text::kTraceFrom);
    text::Put(stdout, rule.from);
    text::Put(stdout, text::kTraceTo);
    text::Put(stdout, rule.to);
    text::Put(stdout, text::kTraceToEnd);
    text::Put(stdout, text::kTraceAfter);
    text::Put(stdout, line);
    text::Put(stdout, "\n");
  }
  void FilledBlank(const Rule& rule) override {
    text::Put(stdout, text::kTraceBlank);
    text::Put(stdout, rule.to);
    text::Put(stdout, "\n");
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

// Reads, changes and writes every line. Returns 0, or the exit code after the message.
int RunLines(const FileNames& files, RunState& state, LineReader& reader, LineWriter& writer) {
  ChangeEngine engine;
  DebugTrace trace;
  std::string line;
  while (reader.Next(line)) {
    ++state.linesRead;
    const std::size_t first = TrimLine(line);
    line.push_back('\n');
    if (CarryOutDirective(std::string_view(line).substr(first), files.inFile, state.linesRead,
                          state)) {
      continue;
    }
    if (state.debug) {
      text::Put(stdout, text::kTraceSource);
      text::Put(stdout, line);
    }
    if (state.stopped) {
      engine.FillReferences(state, line);
    } else {
      ++state.linesProcessed;
      engine.ApplyChanges(state, line, state.debug ? &trace : nullptr);
    }
    if (state.removeBlankLines && IsBlank(line)) continue;
    if (!writer.Write(line)) {
      std::fprintf(stderr, text::kWriteErrorOutput, files.outFile);
      return kExitInOutError;
    }
  }
  if (reader.Failed()) {
    std::fprintf(stderr, text::kReadErrorInput, files.inFile);
    return kExitInOutError;
  }
  if (!writer.Flush()) {
    std::fprintf(stderr, text::kWriteErrorOutput, files.outFile);
    return kExitInOutError;
  }
  return kExitSuccess;
}

// Whether `path` names the regular file that `in` reads: opening it for writing would empty
// the input before a line of it is read.
bool IsTheInputFile(std::FILE* in, const char* path) {
  struct stat input {};
  struct stat output {};
  return fstat(fileno(in), &input) == 0 && S_ISREG(input.st_mode) && stat(path, &output) == 0 &&
         input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

}  // namespace

int CopyText(const FileNames& files, RunState& state) {
  std::FILE* in = std::fopen(files.inFile, "r");
  if (in == nullptr) {
    std::fprintf(stderr, text::kCannotOpenInput, files.inFile);
    return kExitCannotOpen;
  }
  if (IsTheInputFile(in, files.outFile)) {
    std::fprintf(stderr, text::kOutputIsInput, files.outFile);
    std::fclose(in);
    return kExitCannotOpen;
  }
  std::FILE* out = std::fopen(files.outFile, "w");
  if (out == nullptr) {
    std::fprintf(stderr, text::kCannotOpenOutput, files.outFile);
    std::fclose(in);
    return kExitCannotOpen;
  }
  LineReader reader(in);
  LineWriter writer(out);
  int code = RunLines(files, state, reader, writer);
  if (code == kExitSuccess) PrintSummary(state.changes, state.linesProcessed, state.linesRead, files.inFile);
  if (!writer.Close() && code == kExitSuccess) {
    std::fprintf(stderr, text::kWriteErrorOutput, files.outFile);
    code = kExitInOutError;
  }
  std::fclose(in);
  return code;
}

}  // namespace texweave

// SPDX-License-Identifier: MIT
#include "run.hpp"

#include <memory>
#include <new>
#include <optional>

#include <sys/stat.h>

#include "change_list.hpp"
#include "changes_file.hpp"
#include "command_line.hpp"
#include "date_texts.hpp"
#include "exit_codes.hpp"
#include "line_loop.hpp"
#include "line_reader.hpp"
#include "line_writer.hpp"
#include "memory.hpp"
#include "messages.hpp"
#include "standard_output.hpp"
#include "summary.hpp"
#include "tool/block_size.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"

namespace texweave {
namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// Opens and loads the changes file. Returns tool::kGoOn, or the exit code after the message.
int LoadChanges(const char* path, const FileOpener& open, ChangeList& changes) {
  const File file(open(path, "r"));
  if (!file) {
    tool::Say(messages::kCannotOpenChanges, path);
    return kExitNoChangesFile;
  }
  LineReader reader(file.get());
  return LoadChangesFile(reader, path, changes);
}

// Whether `path` names the regular file that `in` reads: opening it for writing would empty
// the input before a line of it is read.
bool IsTheInputFile(std::FILE* in, const char* path) {
  struct stat input {};
  struct stat output {};
  const int fd = fileno(in);
  return fd >= 0 && fstat(fd, &input) == 0 && S_ISREG(input.st_mode) && stat(path, &output) == 0 &&
         input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

// Opens the input, then the output. Returns tool::kGoOn, or the exit code after the message.
int OpenFiles(const FileNames& files, const FileOpener& open, File& in, std::FILE*& out) {
  in.reset(open(files.inFile, "r"));
  if (!in) {
    tool::Say(messages::kCannotOpenInput, files.inFile);
    return kExitCannotOpen;
  }
  if (IsTheInputFile(in.get(), files.outFile)) {
    tool::Say(messages::kOutputIsInput, files.outFile);
    return kExitCannotOpen;
  }
  out = open(files.outFile, "w");
  if (out == nullptr) {
    tool::Say(messages::kCannotOpenOutput, files.outFile);
    return kExitCannotOpen;
  }
  return tool::kGoOn;
}

// Closes the output, before the input. Returns `code`, or the exit code after the message
// when the close fails a run that had succeeded.
int CloseOutput(LineWriter& writer, const char* outFile, int code) {
  if (!writer.Close() && code == kExitSuccess) {
    tool::Say(messages::kWriteErrorOutput, outFile);
    return kExitInOutError;
  }
  return code;
}

// The stages of a run, in order. Returns the exit code.
int Stages(int argc, char** argv, const FileOpener& open) {
  StartStandardOutput();
  tool::Say(messages::kBanner, messages::kVersionMajor, messages::kVersionMinor);
  CommandLine commandLine;
  if (const int code = ParseCommandLine(argc, argv, commandLine); code != tool::kGoOn) return code;
  std::optional<platform::DateTime> sourceDateEpoch;
  if (const int code = ReadSourceDateEpoch(sourceDateEpoch); code != tool::kGoOn) return code;
  const DateTexts dates = MakeDateTexts(sourceDateEpoch);
  ChangeList changes;
  const FileNames& files = commandLine.files;
  if (const int code = LoadChanges(files.changesFile, open, changes); code != tool::kGoOn) {
    return code;
  }
  if (const int code = CheckDefinitions(files.changesFile, changes); code != tool::kGoOn) {
    return code;
  }
  File in;
  std::FILE* out = nullptr;
  if (const int code = OpenFiles(files, open, in, out); code != tool::kGoOn) return code;
  LineReader reader(in.get());
  // The output is about as long as the input: its buffer starts at the input's size.
  LineWriter writer(
      out, tool::BlockSizeFor(in.get(), LineWriter::kLeastBuffer, LineWriter::kBufferSize));
  Options options = commandLine.options;
  LineCounts counts;
  const int code = RunLines(files, options, changes, dates, reader, writer, counts);
  if (code == kExitSuccess) PrintSummary(changes, counts.processed, counts.read, files.inFile);
  return CloseOutput(writer, files.outFile, code);
}

}  // namespace

std::FILE* OpenInFileSystem(const char* path, const char* mode) { return std::fopen(path, mode); }

int Run(int argc, char** argv, const FileOpener& open) {
  int code = kExitSuccess;
  try {
    code = Stages(argc, argv, open);
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
  return FinishStandardOutput(code);
}

}  // namespace texweave

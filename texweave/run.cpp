// SPDX-License-Identifier: MIT
#include "run.hpp"

#include <memory>
#include <new>
#include <optional>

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

// Opens the input, then the output, and copies the one to the other. Returns the exit code.
int Weave(const CommandLine& commandLine, const FileOpener& open, ChangeList& changes,
          const DateTexts& dates) {
  const FileNames& files = commandLine.files;
  const File in(open(files.inFile, "r"));
  if (!in) {
    tool::Say(messages::kCannotOpenInput, files.inFile);
    return kExitCannotOpen;
  }
  if (IsTheInputFile(in.get(), files.outFile)) {
    tool::Say(messages::kOutputIsInput, files.outFile);
    return kExitCannotOpen;
  }
  std::FILE* out = open(files.outFile, "w");
  if (out == nullptr) {
    tool::Say(messages::kCannotOpenOutput, files.outFile);
    return kExitCannotOpen;
  }
  LineReader reader(in.get());
  // Closed by CopyText, before the input. The output is about as long as the input: its
  // buffer starts at the input's size.
  LineWriter writer(
      out, tool::BlockSizeFor(in.get(), LineWriter::kLeastBuffer, LineWriter::kBufferSize));
  Options options = commandLine.options;
  return CopyText(files, options, changes, dates, reader, writer);
}

int RunStages(int argc, char** argv, const FileOpener& open) {
  StartStandardOutput();
  tool::Say(messages::kBanner, messages::kVersionMajor, messages::kVersionMinor);
  CommandLine commandLine;
  if (const int code = ParseCommandLine(argc, argv, commandLine); code != tool::kGoOn) return code;
  std::optional<platform::DateTime> sourceDateEpoch;
  if (const int code = ReadSourceDateEpoch(sourceDateEpoch); code != tool::kGoOn) return code;
  const DateTexts dates = MakeDateTexts(sourceDateEpoch);
  ChangeList changes;
  const char* changesFile = commandLine.files.changesFile;
  if (const int code = LoadChanges(changesFile, open, changes); code != tool::kGoOn) return code;
  if (const int code = CheckDefinitions(changesFile, changes); code != tool::kGoOn) return code;
  return Weave(commandLine, open, changes, dates);
}

}  // namespace

std::FILE* OpenInFileSystem(const char* path, const char* mode) { return std::fopen(path, mode); }

int Run(int argc, char** argv, const FileOpener& open) {
  int code = kExitSuccess;
  try {
    code = RunStages(argc, argv, open);
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
  return FinishStandardOutput(code);
}

}  // namespace texweave

// texweave: copies a text file, replacing the From texts of a changes file by their To texts.
#include <new>
#include <optional>

#include "changes_file.hpp"
#include "date_texts.hpp"
#include "driver.hpp"
#include "run_state.hpp"

namespace {

int Run(int argc, char** argv) {
  using namespace texweave;
  StartConsole();
  FileNames files;
  RunState state;
  if (const int code = ReadCommandLine(argc, argv, files, state)) return code;
  std::optional<platform::DateTime> sourceDateEpoch;
  if (const int code = ReadSourceDateEpoch(sourceDateEpoch)) return code;
  state.dates = MakeDateTexts(sourceDateEpoch);
  if (const int code = LoadChangesFile(files.changesFile, state.changes)) return code;
  if (const int code = CheckDefinitions(files, state)) return code;
  return CopyText(files, state);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    return texweave::ReportOutOfMemory();
  }
}

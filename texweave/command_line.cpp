// The start of a run: console, banner, command line, SOURCE_DATE_EPOCH, the loaded list.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver.hpp"
#include "exit_codes.hpp"
#include "messages.hpp"
#include "platform/tone.hpp"

namespace texweave {

void StartConsole() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  std::fprintf(stderr, text::kBanner, text::kVersionMajor, text::kVersionMinor);
}

int ReadCommandLine(int argc, char** argv, FileNames& files, RunState& state) {
  const auto usage = [] {
    std::fprintf(stderr, text::kUsage, text::kOptionStop, text::kOptionRemoveBlank);
    return kExitUsage;
  };
  if (argc < 4) return usage();
  files = {argv[1], argv[2], argv[3]};
  state.debug = std::getenv(text::kDebugVariable) != nullptr;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], text::kOptionStop) == 0) {
      state.stopped = true;
    } else if (std::strcmp(argv[i], text::kOptionRemoveBlank) == 0) {
      state.removeBlankLines = true;
    } else {
      return usage();
    }
  }
  return kExitSuccess;
}

int ReadSourceDateEpoch(std::optional<platform::DateTime>& moment) {
  const char* value = std::getenv(text::kSourceDateEpochVariable);
  if (value == nullptr) return kExitSuccess;
  moment = ParseSourceDateEpoch(value);
  if (moment) return kExitSuccess;
  std::fprintf(stderr, text::kBadSourceDateEpoch, value);
  return kExitBadSourceDateEpoch;
}

int ReportOutOfMemory() {
  platform::Tone(1000, 1000);
  platform::Tone(2000, 1000);
  std::fputs(text::kOutOfMemory, stderr);
  return kExitOutOfMemory;
}

int CheckDefinitions(const FileNames& files, const RunState& state) {
  if (!state.changes.Empty()) return kExitSuccess;
  std::fprintf(stderr, text::kNoDefinitions, files.changesFile);
  return kExitNoDefinitions;
}

}  // namespace texweave

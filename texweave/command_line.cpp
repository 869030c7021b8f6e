// SPDX-License-Identifier: MIT
#include "command_line.hpp"

#include <cstdlib>
#include <cstring>

#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"

namespace texweave {

// On a usage error `commandLine` may already be partly filled, so callers must look at the result
// first. The file names point into argv and are not copied.
int ParseCommandLine(int argc, char** argv, CommandLine& commandLine) {
  const auto usage = [] {
    tool::Say(messages::kUsage, messages::kOptionStop, messages::kOptionRemoveBlank);
    return kExitUsage;
  };
  // argv[0] is the program, so three file names make four arguments.
  if (argc < 4) return usage();
  commandLine.files = {argv[1], argv[2], argv[3]};
  Options& options = commandLine.options;
  // Being set is enough, even to an empty value.
  options.debug = std::getenv(messages::kDebugVariable) != nullptr;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], messages::kOptionStop) == 0) {
      options.stopped = true;
    } else if (std::strcmp(argv[i], messages::kOptionRemoveBlank) == 0) {
      options.removeBlankLines = true;
    } else {
      return usage();
    }
  }
  return tool::kGoOn;
}

}  // namespace texweave

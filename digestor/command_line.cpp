// SPDX-License-Identifier: MIT
#include "command_line.hpp"

#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"

namespace digestor {

CommandLine ParseCommandLine(int argc, char** argv) {
  if (argc < 2) {
    tool::Say("%s", messages::kNoPassword);
    return {.code = kExitBadCommandLine};
  }
  if (argv[1][0] == '@') {
    if (argc != 3) {
      tool::Say("%s", messages::kNoTemplate);
      return {.code = kExitBadCommandLine};
    }
    return {.code = tool::kGoOn,
            .mode = CommandLine::Mode::kTemplate,
            .inputFile = argv[1] + 1,
            .templ = argv[2]};
  }
  // Arguments after the password are ignored.
  return {.code = tool::kGoOn, .mode = CommandLine::Mode::kSinglePassword, .password = argv[1]};
}

}  // namespace digestor

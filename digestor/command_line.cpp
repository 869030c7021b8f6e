// SPDX-License-Identifier: MIT
#include "command_line.hpp"

#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"

namespace digestor {

// Chooses the mode by the first argument's first character, so a password that begins with "@"
// cannot be given; the stored pointers lead into argv and no text is copied.
int ParseCommandLine(int argc, char** argv, CommandLine& commandLine) {
  if (argc < 2) {
    tool::Say("%s", messages::kNoPassword);
    return kExitBadCommandLine;
  }
  if (argv[1][0] == '@') {
    if (argc != 3) {
      tool::Say("%s", messages::kNoTemplate);
      return kExitBadCommandLine;
    }
    // For "@in.txt" the input file becomes "in.txt".
    commandLine = {
        .mode = CommandLine::Mode::kTemplate, .inputFile = argv[1] + 1, .templ = argv[2]};
    return tool::kGoOn;
  }
  // Arguments after the password are ignored.
  commandLine = {.mode = CommandLine::Mode::kSinglePassword, .password = argv[1]};
  return tool::kGoOn;
}

}  // namespace digestor

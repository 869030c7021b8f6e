#include "command_line.hpp"

#include "exit_codes.hpp"
#include "messages.hpp"

namespace digestor {

int ParseCommandLine(int argc, char** argv, CommandLine& line) {
  if (argc < 2) {
    messages::Report("%s", messages::kNoPassword);
    return kBadCommandLine;
  }
  if (argv[1][0] == '@') {
    if (argc != 3) {
      messages::Report("%s", messages::kNoTemplate);
      return kBadCommandLine;
    }
    line.mode = CommandLine::Mode::kTemplate;
    line.inputFile = argv[1] + 1;
    line.templ = argv[2];
    return kGoOn;
  }
  // Arguments after the password are ignored.
  line.mode = CommandLine::Mode::kSinglePassword;
  line.password = argv[1];
  return kGoOn;
}

}  // namespace digestor

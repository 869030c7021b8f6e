// SPDX-License-Identifier: MIT
// DIGESTOR: shows the hash of a password, or expands a template once for every data line of
// an input file.
#include "command_line.hpp"
#include "exit_codes.hpp"
#include "single_password.hpp"
#include "standard_output.hpp"
#include "template_mode.hpp"
#include "tool/exit.hpp"
#include "tool/start.hpp"

int main(int argc, char** argv) {
  using namespace digestor;
  tool::StartProgram();  // before any file is opened
  StartStandardOutput();
  CommandLine commandLine;
  if (const int code = ParseCommandLine(argc, argv, commandLine); code != tool::kGoOn) return code;
  const int code = commandLine.mode == CommandLine::Mode::kTemplate
                       ? RunTemplate(commandLine.inputFile, commandLine.templ)
                       : RunSinglePassword(commandLine.password);
  return FinishStandardOutput(code);
}

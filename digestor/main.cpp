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
  const CommandLine line = ParseCommandLine(argc, argv);
  if (line.code != tool::kGoOn) return line.code;
  const int code = line.mode == CommandLine::Mode::kTemplate
                       ? RunTemplate(line.inputFile, line.templ)
                       : RunSinglePassword(line.password);
  return FinishStandardOutput(code);
}

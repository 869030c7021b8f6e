// DIGESTOR: shows the hash of a password, or expands a template once for every data line of
// an input file.
#include "command_line.hpp"
#include "exit_codes.hpp"
#include "output.hpp"
#include "single_password.hpp"
#include "template_mode.hpp"

int main(int argc, char** argv) {
  using namespace digestor;
  StartOutput();
  CommandLine line;
  int code = ParseCommandLine(argc, argv, line);
  if (code == kGoOn) {
    code = line.mode == CommandLine::Mode::kTemplate ? RunTemplate(line.inputFile, line.templ)
                                                     : RunSinglePassword(line.password);
  }
  // A report that did not reach standard output is no success.
  if (!FinishOutput() && (code == kTemplateDone || code == kPasswordShown)) code = kWriteFailed;
  return code;
}

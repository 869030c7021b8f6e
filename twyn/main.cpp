// SPDX-License-Identifier: MIT
// twyn: runs a command line, shows everything it writes and records it in a file, and ends
// with the command's own return code.
#include <memory>

#include "capture.hpp"
#include "cleanup.hpp"
#include "command_line.hpp"
#include "idle_wait.hpp"
#include "output_file.hpp"
#include "run_command.hpp"
#include "setup_capture.hpp"
#include "tool/exit.hpp"
#include "tool/output.hpp"
#include "tool/start.hpp"

int main(int argc, char** argv) {
  using namespace twyn;
  tool::StartProgram();
  CommandLine commandLine;
  if (const int code = ParseCommandLine(argc, argv, commandLine); code != tool::kGoOn) return code;
  // The command inherits the dispositions twyn was started with, so note them first.
  const InitialSignals signals = TakeOverSignals();
  tool::IgnoreBrokenPipes();

  const auto capture = std::make_shared<Capture>(commandLine.output);
  const bool readerRunning = StartCapture(capture);
  const CommandRun run = StartCommand(commandLine.command, signals);
  ReleaseCaptureHandles(*capture, readerRunning);
  const int commandResult = WaitCommand(run, signals);

  WaitForCapture(*capture, readerRunning);
  CaptureResult result = TakeOutput(*capture);
  const OutputFile& output = commandLine.output;
  const Cleanup cleanup = DecideCleanup(output, HasEarlierContent(output, result.log),
                                        commandResult, result.bytesCaptured);
  ApplyCleanup(cleanup, output, result.log, capture->alarm);
  CloseLog(*capture, result.log);
  return commandResult;
}

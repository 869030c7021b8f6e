// twyn: runs a command line, shows everything it writes and records it in a file, and ends
// with the command's own return code.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "command_line.hpp"
#include "completion.hpp"
#include "messages.hpp"
#include "pipe_reader.hpp"
#include "run_command.hpp"
#include "screen.hpp"
#include "setup_capture.hpp"

int main(int argc, char** argv) {
  using namespace twyn;
  const Arguments args = ParseCommandLine(argc, argv);
  const OutputBefore before = NoteOutputBefore(args);
  IgnoreBrokenPipes();

  bool readerRunning = false;
  if (SetupCapture() != 0) {
    BeepOnce();
    std::fputs(msg::kCantCapture, stderr);
  } else if (!StartPipeReader(args.fileArgument.c_str())) {
    const int error = errno;
    BeepOnce();
    ScreenPrintf(msg::kCantCreateThread, std::strerror(error));
    RestoreHandles();
  } else {
    readerRunning = true;
  }

  const CommandRun run = StartCommand(args.commandLine);
  ReleaseCaptureHandles(readerRunning);
  const int commandResult = WaitCommand(run);

  WaitForCapture(readerRunning);
  const std::uint64_t bytesCaptured = CloseOutput();
  ApplyDeletionRules(args, before, commandResult, bytesCaptured);
  return commandResult;
}

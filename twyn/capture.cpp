// SPDX-License-Identifier: MIT
#include "capture.hpp"

#include <cerrno>
#include <cstring>

#include "messages.hpp"
#include "output_file.hpp"
#include "pipe_reader.hpp"
#include "setup_capture.hpp"
#include "tool/say.hpp"

namespace twyn {

bool StartCapture(const std::shared_ptr<Capture>& share) {
  Capture& capture = *share;
  if (SetupCapture(capture) != 0) {
    DropOutput(capture);
    capture.alarm.BeepOnce();
    tool::Say("%s", messages::kCantCapture);
    return false;
  }
  if (!StartPipeReader(share)) {
    // Saved first, as sounding the alarm may change errno before the message is made.
    const int error = errno;
    capture.alarm.BeepOnce();
    ScreenPrintf(messages::kCantCreateThread, std::strerror(error));
    RestoreHandles(capture);
    DropOutput(capture);
    return false;
  }
  // Blocks while the flag is false and returns at once if the reader has already set it, so no
  // wakeup is missed.
  capture.readerReady.wait(false);
  return true;
}

}  // namespace twyn

/*
 * Decides what becomes of the log after a run and carries it out. NoteOutputBefore has to run
 * before the log is opened, as a file just created would count as earlier content. Its record
 * steers DecideCleanup and gives ApplyCleanup the size to cut back to.
 */
#include "deletion_rules.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "messages.hpp"
#include "screen.hpp"

namespace twyn {
namespace {

void ReportDeleteFailure(const OutputFile& output, Alarm& alarm) {
  const int error = errno;
  alarm.BeepOnce();
  ScreenPrintf(msg::kCouldNotDelete, output.name.c_str(), std::strerror(error));
}

}  // namespace

OutputBefore NoteOutputBefore(const OutputFile& output) {
  OutputBefore before;
  struct stat status {};
  if (output.append && stat(output.name.c_str(), &status) == 0) {
    before.existed = true;
    before.size = static_cast<std::uint64_t>(status.st_size);
  }
  return before;
}

Cleanup DecideCleanup(const OutputFile& output, const OutputBefore& before, int commandResult,
                      std::uint64_t bytesCaptured) {
  const bool succeeded = output.deleteOnSuccess && commandResult == 0;
  // With 500 bytes captured, "#" and return code 0, a new file is deleted and an earlier one cut
  // back; return code 1 keeps either.
  if (bytesCaptured != 0 && !succeeded) return Cleanup::kKeep;
  if (!before.existed) return Cleanup::kDelete;
  return succeeded ? Cleanup::kCutBack : Cleanup::kKeep;
}

void ApplyCleanup(Cleanup cleanup, const OutputFile& output, const OutputBefore& before,
                  Alarm& alarm) {
  const char* name = output.name.c_str();
  switch (cleanup) {
    case Cleanup::kKeep:
      return;
    case Cleanup::kDelete:
      if (std::remove(name) != 0) ReportDeleteFailure(output, alarm);
      return;
    case Cleanup::kCutBack: {
      struct stat status {};
      // Only a file that has grown is cut: truncate would pad one that shrank from 100 to 80 bytes
      // with zeros.
      if (stat(name, &status) == 0 && static_cast<std::uint64_t>(status.st_size) > before.size &&
          truncate(name, static_cast<off_t>(before.size)) != 0) {
        ReportDeleteFailure(output, alarm);
      }
      return;
    }
  }
}

}  // namespace twyn

// SPDX-License-Identifier: MIT
#include "cleanup.hpp"

#include <cerrno>
#include <cstring>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "messages.hpp"
#include "screen.hpp"

namespace twyn {
namespace {

void ReportDeleteFailure(const OutputFile& output, Alarm& alarm) {
  const int error = errno;
  alarm.BeepOnce();
  ScreenPrintf(messages::kCouldNotDelete, output.name.c_str(), std::strerror(error));
}

// A run that opened no log deletes only a regular file of that name, and in append mode none
// at all: what stands there is not this run's.
void DeleteUnopened(const OutputFile& output, Alarm& alarm) {
  struct stat named {};
  if (lstat(output.name.c_str(), &named) != 0) {
    ReportDeleteFailure(output, alarm);
    return;
  }
  if (output.append || !S_ISREG(named.st_mode)) return;
  if (unlink(output.name.c_str()) != 0) ReportDeleteFailure(output, alarm);
}

// Whether this run may change the file it opened: in append mode only when it held its share
// of the file throughout, no other run has it open and nothing but this run's bytes were added
// since it began.
bool MayChange(const OutputFile& output, const OpenedLog& log) {
  if (!log.regular) return false;
  if (!output.append) return true;
  if (!log.shared) return false;
  struct stat now {};
  return flock(log.fd, LOCK_EX | LOCK_NB) == 0 && fstat(log.fd, &now) == 0 &&
         static_cast<std::uint64_t>(now.st_size) == log.earlierSize + log.written;
}

}  // namespace

bool HasEarlierContent(const OutputFile& output, const OpenedLog& log) {
  if (!output.append) return false;
  if (log.fd >= 0) return !log.created;
  struct stat named {};
  return lstat(output.name.c_str(), &named) == 0;
}

Cleanup DecideCleanup(const OutputFile& output, bool earlierContent, int commandResult,
                      std::uint64_t bytesCaptured) {
  const bool succeeded = output.deleteOnSuccess && commandResult == 0;
  if (bytesCaptured != 0 && !succeeded) return Cleanup::kKeep;
  if (!earlierContent) return Cleanup::kDelete;
  return succeeded ? Cleanup::kCutBack : Cleanup::kKeep;
}

void ApplyCleanup(Cleanup cleanup, const OutputFile& output, const OpenedLog& log, Alarm& alarm) {
  if (cleanup == Cleanup::kKeep) return;
  if (log.fd < 0) {
    if (cleanup == Cleanup::kDelete) DeleteUnopened(output, alarm);
    return;  // nothing of this run's to cut back
  }
  if (!MayChange(output, log)) return;
  if (cleanup == Cleanup::kCutBack) {
    if (log.written > 0 && ftruncate(log.fd, static_cast<off_t>(log.earlierSize)) != 0) {
      ReportDeleteFailure(output, alarm);
    }
    return;
  }
  // Only the file this run opened, still standing under its name. A name that no longer
  // exists (the command removed the file) is a deletion that failed, as remove would report
  // it; another file in its place is left alone.
  struct stat named {};
  if (lstat(output.name.c_str(), &named) != 0) {
    ReportDeleteFailure(output, alarm);
    return;
  }
  if (!S_ISREG(named.st_mode) || named.st_dev != log.device || named.st_ino != log.inode) {
    return;
  }
  if (unlink(output.name.c_str()) != 0) ReportDeleteFailure(output, alarm);
}

}  // namespace twyn

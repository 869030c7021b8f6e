// SPDX-License-Identifier: MIT
#include "output_file.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "capture.hpp"
#include "messages.hpp"
#include "screen.hpp"

namespace twyn {
namespace {

// Non-blocking only for the open itself: a FIFO without a reader then fails at once.
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
// How often an append run opens the name again after another run deleted the file it had
// made while this one waited for its lock.
constexpr int kMaxReopens = 10;

// Opens the name, noting whether this open made the file. `extra` is O_APPEND in append
// mode; a write run's file is not emptied here (see EmptyLog).
int OpenNamed(const char* name, int extra, bool& created) {
  int fd = open(name, kOpenFlags | extra | O_EXCL, kNewFileMode);
  created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = open(name, kOpenFlags | extra, kNewFileMode);
  return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Another run holds LOCK_EX only for the moment it cuts the file back or deletes it; a lock
// held longer is no run's, and the capture goes on without a share of its own (such a run
// then never cuts the file back nor deletes it). The wait is over before the command starts.
constexpr int kLockTries = 100;
constexpr long kLockPauseNs = 10'000'000;

bool LockShared(int fd) {
  for (int tries = 0; tries < kLockTries; ++tries) {
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    const timespec pause{0, kLockPauseNs};
    nanosleep(&pause, nullptr);
  }
  return false;
}

}  // namespace

OpenedLog OpenLog(const OutputFile& output) {
  const char* name = output.name.c_str();
  for (int reopens = 0;; ++reopens) {
    OpenedLog log;
    const int fd = OpenNamed(name, output.append ? O_APPEND : 0, log.created);
    if (fd < 0) return log;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat opened {};
    fstat(fd, &opened);
    log.fd = fd;
    log.regular = S_ISREG(opened.st_mode);
    log.device = opened.st_dev;
    log.inode = opened.st_ino;
    if (output.append && log.regular) {
      log.shared = LockShared(fd);  // waits while another run cuts the file back
      struct stat named {};
      if ((stat(name, &named) != 0 || !SameFile(named, opened)) && reopens < kMaxReopens) {
        close(fd);  // deleted meanwhile by the run that made it: take the name as it is now
        continue;
      }
      fstat(fd, &opened);
      log.earlierSize = static_cast<std::uint64_t>(opened.st_size);
    }
    return log;
  }
}

bool EmptyLog(const OpenedLog& log) {
  // A file that is empty already is left alone: cutting a file to nothing marks it, on some
  // file systems, to be flushed to disk when it is closed, which would hold twyn's end back
  // by the time it takes to write out the whole log.
  struct stat now {};
  if (log.fd < 0 || !log.regular || fstat(log.fd, &now) != 0 || now.st_size == 0) return true;
  return ftruncate(log.fd, 0) == 0;
}

void OpenOutput(Capture& capture) {
  capture.log = OpenLog(capture.output);
  capture.openError = capture.log.fd < 0 ? errno : 0;
}

void TakeUpOutput(Capture& capture) {
  // The main thread waits for this step before it starts the command: nothing else touches
  // the log meanwhile.
  if (capture.log.fd >= 0 && !capture.output.append && !EmptyLog(capture.log)) {
    // A write run's file is emptied as part of opening it: one that cannot be emptied has not
    // been opened, and keeps what it held; the capture goes on without a log.
    capture.openError = errno;
    close(capture.log.fd);
    capture.log = OpenedLog{};
  }
  if (capture.log.fd < 0) {
    capture.alarm.BeepOnce();
    ScreenPrintf(messages::kCouldNotOpen, capture.output.name.c_str(),
                 std::strerror(capture.openError));
  }
  capture.readerReady.store(true);
  capture.readerReady.notify_all();
}

void DropOutput(Capture& capture) {
  OpenedLog& log = capture.log;
  if (log.fd < 0) return;
  // Only the file this open made, still standing under its name, is taken away again.
  struct stat named {};
  if (log.created && lstat(capture.output.name.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
      named.st_dev == log.device && named.st_ino == log.inode) {
    unlink(capture.output.name.c_str());
  }
  close(log.fd);
  log = OpenedLog{};
}

void StoreChunk(Capture& capture, const char* bytes, std::size_t size) {
  OpenedLog& log = capture.log;
  if (log.fd < 0) return;
  while (size > 0) {
    const ssize_t written = write(log.fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ReportWriteFailure(capture);
      return;
    }
    log.written += static_cast<std::uint64_t>(written);
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

CaptureResult TakeOutput(Capture& capture) {
  const std::lock_guard<std::mutex> hold(capture.outputLock);
  CaptureResult result{capture.log, capture.bytesCaptured.load()};
  capture.log.fd = -1;
  return result;
}

void CloseLog(Capture& capture, OpenedLog& log) {
  if (log.fd < 0) return;
  if (close(log.fd) != 0) ReportWriteFailure(capture, true);
  log.fd = -1;
}

void ReportWriteFailure(Capture& capture, bool always) {
  if (!always && capture.writeFailureReports.fetch_add(1) >= kMaxWriteFailureReports) return;
  capture.alarm.BeepOnce();
  ScreenPrintf(messages::kWriteFailed, capture.output.name.c_str());
}

}  // namespace twyn

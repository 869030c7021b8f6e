// SPDX-License-Identifier: MIT
#pragma once
// The output file (the log): what the run needs of the argument [#][+]OutputFileName, how the
// reader opens it and writes it through, and how the main thread takes it back at the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace twyn {

struct OutputFile {
  std::string name;              // the file itself, without the prefixes
  bool append = false;           // '+' (after any '#'): add to the end instead of replacing
  bool deleteOnSuccess = false;  // '#': delete the file when the command returns 0
};

// The log as this run opened it.
struct OpenedLog {
  int fd = -1;           // -1: not opened (or taken back by the main thread)
  bool regular = false;  // only a regular file is ever cut back or deleted
  dev_t device = 0;      // which file it is, to tell it from one put in its place
  ino_t inode = 0;
  bool created = false;           // an append run made the file itself
  bool shared = false;            // an append run holds LOCK_SH on it, from open to close
  std::uint64_t earlierSize = 0;  // an append run's file size before its first byte
  std::uint64_t written = 0;      // bytes this run stored in it
};

// Opens the log, written at its end in append mode, else made when missing (EmptyLog empties
// an old one), without waiting for a reader of a FIFO (one without a reader cannot be opened)
// and with no buffer of its own. An append run on a regular file shares it with other append
// runs under LOCK_SH, waiting a bounded time for the share, and notes the size it found. fd
// is -1 with errno set when it cannot be opened.
OpenedLog OpenLog(const OutputFile& output);

// Empties a regular file that a write run opened; false, with errno set, when it cannot.
bool EmptyLog(const OpenedLog& log);

struct Capture;

// Opens the log for the capture while handles 1 and 2 are still twyn's initial ones, so that
// a name such as /dev/stdout means what it meant to the caller, and before the command
// starts, so that any wait for the shared lock is over by then. A failure is only noted: the
// reader reports it.
void OpenOutput(Capture& capture);

// The reader's first step: a write run's file is emptied, and one that cannot be emptied is
// closed again, as not opened; the alarm and the message when the log could not be opened
// (the capture goes on without one). Sets and wakes readerReady: the command starts only
// after this step.
void TakeUpOutput(Capture& capture);

// When the capture cannot be set up after all: the log is closed and a file that its open
// made is taken away again, so that the run ends as one that opened no log.
void DropOutput(Capture& capture);

// Writes a chunk through to the log, when there is one (with the capture's outputLock held).
void StoreChunk(Capture& capture, const char* bytes, std::size_t size);

// What the main thread takes back at the end: the log, still open, and the bytes captured up
// to that moment. From then on the reader stores nothing.
struct CaptureResult {
  OpenedLog log;
  std::uint64_t bytesCaptured = 0;
};
CaptureResult TakeOutput(Capture& capture);

// Closes the log taken back, reporting a failed close.
void CloseLog(Capture& capture, OpenedLog& log);

// Reports a failed write to the file, at most kMaxWriteFailureReports times a run unless
// `always` (the close).
inline constexpr int kMaxWriteFailureReports = 10;
void ReportWriteFailure(Capture& capture, bool always = false);

}  // namespace twyn

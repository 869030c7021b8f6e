// SPDX-License-Identifier: MIT
#pragma once
// What happens to the log at the end of a run. It is deleted when nothing was captured, or
// when "#" was given and the command returned 0; in append mode the earlier content of a file
// always stays. Only a log is ever touched: a regular file, and when this run opened one,
// that very file; a directory, device, FIFO, socket or symbolic link is never removed.
#include <cstdint>

#include "output_file.hpp"

namespace twyn {

class Alarm;

enum class Cleanup {
  kKeep,     // the file stays as it is
  kDelete,   // the file goes
  kCutBack,  // an append run's own output goes: the file is cut back to its earlier size
};

// Whether the file held content before the run that must stay: in append mode, a file that
// this run did not make; when it opened none, any file that now stands at the name.
bool HasEarlierContent(const OutputFile& output, const OpenedLog& log);

// The rules. A file with earlier content is never deleted: with "#" and return code 0 it is
// cut back; when nothing was captured it is left as it was.
Cleanup DecideCleanup(const OutputFile& output, bool earlierContent, int commandResult,
                      std::uint64_t bytesCaptured);

// Carries the decision out on `log` (still open), or on the name when the run opened no log.
// An append run cuts back or deletes only when it took its shared lock at the open, it is the
// last run that has the file open (LOCK_EX without waiting) and nothing but its own bytes were
// added since it began; otherwise the file is left as it is. A failure sounds the alarm and
// is reported, and so is a file to be deleted that no longer exists.
void ApplyCleanup(Cleanup cleanup, const OutputFile& output, const OpenedLog& log, Alarm& alarm);

}  // namespace twyn

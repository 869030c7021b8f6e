#pragma once
// The end of a run: waiting until the capture is complete, closing the output file, and the
// deletion rules.
#include <cstdint>
#include <string>

#include "command_line.hpp"

namespace twyn {

inline constexpr unsigned kIdlePeriodMs = 250;
// A process that the command left running may keep writing into the pipe; once everything
// that the command wrote has been copied, twyn waits for it at most this long.
inline constexpr unsigned kStragglerLimitMs = 1000;

// What the output file was before the run, for append mode: its earlier content always stays.
struct OutputBefore {
  bool existed = false;
  std::uint64_t size = 0;
};
OutputBefore NoteOutputBefore(const Arguments& args);

// Returns once the capture is complete: at least one whole idle period after the command
// ended, never while output that the command wrote is still unread or not yet shown.
void WaitForCapture(bool readerRunning);

// Takes the file from the reader and closes it, reporting a failed final flush or close.
// Returns the bytes captured up to that moment.
std::uint64_t CloseOutput();

void DeleteOutputFile(const std::string& name);

// Deletes the file when nothing was captured, or when "#" was given and the command returned
// 0. A file that existed before an append run is never deleted: with "#" and return code 0 it
// is cut back to its earlier size; when nothing was captured it is left as it was.
void ApplyDeletionRules(const Arguments& args, const OutputBefore& before, int commandResult,
                        std::uint64_t bytesCaptured);

}  // namespace twyn

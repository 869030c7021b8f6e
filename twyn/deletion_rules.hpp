#pragma once
// What happens to the output file at the end of a run. It is deleted when nothing was
// captured, or when "#" was given and the command returned 0; in append mode the earlier
// content of a file always stays.
#include <cstdint>

#include "output_file.hpp"

namespace twyn {

class Alarm;

// What the output file was before the run, for append mode.
struct OutputBefore {
  bool existed = false;
  std::uint64_t size = 0;
};
OutputBefore NoteOutputBefore(const OutputFile& output);

enum class Cleanup {
  kKeep,     // the file stays as it is
  kDelete,   // the file goes
  kCutBack,  // an append run's own output goes: the file is cut back to its earlier size
};

// The rules. A file that existed before an append run is never deleted: with "#" and return
// code 0 it is cut back; when nothing was captured it is left as it was.
Cleanup DecideCleanup(const OutputFile& output, const OutputBefore& before, int commandResult,
                      std::uint64_t bytesCaptured);

// Carries the decision out; a failure sounds the alarm and is reported.
void ApplyCleanup(Cleanup cleanup, const OutputFile& output, const OutputBefore& before,
                  Alarm& alarm);

}  // namespace twyn

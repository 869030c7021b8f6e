#pragma once
// The output file: what the run needs of the argument [#][+]OutputFileName, and how the
// reader opens it and the main thread takes it back at completion.
#include <cstdint>
#include <string>

namespace twyn {

struct OutputFile {
  std::string name;              // the file itself, without the prefixes
  bool append = false;           // '+' (after any '#'): add to the end instead of replacing
  bool deleteOnSuccess = false;  // '#': delete the file when the command returns 0
};

struct Capture;

// The reader's first step: opens the file, written at its end in append mode, else made or
// emptied. A file that cannot be opened gives the alarm and its message; the capture goes on
// without one.
void OpenOutput(Capture& capture);

// Takes the file from the reader and closes it, reporting a failed final flush or close.
// Returns the bytes captured up to that moment.
std::uint64_t CloseOutput(Capture& capture);

// Reports a failed write to the file, at most kMaxWriteFailureReports times a run unless
// `always` (the final flush and close).
inline constexpr int kMaxWriteFailureReports = 10;
void ReportWriteFailure(Capture& capture, bool always = false);

}  // namespace twyn

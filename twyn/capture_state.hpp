#pragma once
// The words that the main thread and the pipe reader share. Each is written and read whole;
// the one lock, `OutputLock`, hands the output file over from the reader to the main thread
// at completion, so that no byte is written to a stream that has been closed.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace twyn {

// Fixed by SetupCapture before the reader starts.
extern int PipeReadHandle;   // -1 until the pipe exists
extern int PipeWriteHandle;  // -1 when there is no pipe (or no longer a write end of twyn's)
extern int SavedStdout;      // the initial standard output, -1 until duplicated
extern int SavedStderr;      // the initial standard error, -1 until duplicated

// The open output file; null when it could not be opened or once it has been closed.
// Touched only with `OutputLock` held.
extern std::FILE* OutputStream;
extern std::mutex OutputLock;

// Bytes taken out of the pipe (updated with `OutputLock` held, together with the file) and
// bytes whose screen copy is done as well. 64 bits: they never come back to zero.
extern std::atomic<std::uint64_t> BytesCaptured;
extern std::atomic<std::uint64_t> BytesShown;

extern std::atomic<bool> PipeActivity;    // a read completed since the main thread cleared it
extern std::atomic<bool> ReaderReady;     // the reader has tried to open the output file
extern std::atomic<bool> ReaderFinished;  // the reader met end of file (or a failed read)
extern std::atomic<bool> BeepArmed;       // the alarm has not sounded yet in this run

}  // namespace twyn

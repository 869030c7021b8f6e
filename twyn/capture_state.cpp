/*
 * Defines the state that the main thread and the pipe reader share, constant-initialised, so it is
 * ready before main or any thread runs.
 */
#include "capture_state.hpp"

namespace twyn {

int PipeReadHandle = -1;
int PipeWriteHandle = -1;
int SavedStdout = -1;
int SavedStderr = -1;

std::FILE* OutputStream = nullptr;
std::mutex OutputLock;

std::atomic<std::uint64_t> BytesCaptured{0};
std::atomic<std::uint64_t> BytesShown{0};

std::atomic<bool> PipeActivity{true};
std::atomic<bool> ReaderReady{false};
std::atomic<bool> ReaderFinished{false};
std::atomic<bool> BeepArmed{true};

}  // namespace twyn

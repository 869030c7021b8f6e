#include "pipe_reader.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "capture_state.hpp"
#include "messages.hpp"
#include "screen.hpp"

namespace twyn {
namespace {

// The name of the output file, without its "+", for the reader's messages.
std::string g_outputName;
std::atomic<int> g_writeFailureReports{0};

// One reader per process: its buffer is not on the thread's stack.
char g_chunk[kReadChunkBytes];

void OpenOutput(const char* fileArgument) {
  const bool append = fileArgument[0] == '+';
  g_outputName = append ? fileArgument + 1 : fileArgument;
  std::FILE* stream = std::fopen(g_outputName.c_str(), append ? "ab" : "wb");
  if (stream == nullptr) {
    const int error = errno;
    BeepOnce();
    ScreenPrintf(msg::kCouldNotOpen, g_outputName.c_str(), std::strerror(error));
  }
  {
    const std::lock_guard<std::mutex> hold(OutputLock);
    OutputStream = stream;
  }
  ReaderReady.store(true);
}

// Waits until the pipe can be read (data, or every writer gone). False when polling fails.
bool WaitReadable() {
  pollfd pending{PipeReadHandle, POLLIN, 0};
  while (poll(&pending, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Takes whatever the pipe holds into g_chunk and stores it in the file. The byte count, 0 at
// end of file, or -1 with errno set.
ssize_t TakeChunk() {
  const std::lock_guard<std::mutex> hold(OutputLock);
  const ssize_t got = read(PipeReadHandle, g_chunk, sizeof g_chunk);
  if (got <= 0) return got;
  BytesCaptured.fetch_add(static_cast<std::uint64_t>(got));
  const auto size = static_cast<std::size_t>(got);
  if (OutputStream != nullptr && std::fwrite(g_chunk, 1, size, OutputStream) != size) {
    ReportWriteFailure();
  }
  return got;
}

void* ReaderThread(void* fileArgument) {
  PipeReader(static_cast<const char*>(fileArgument));
  return nullptr;
}

}  // namespace

void ReportWriteFailure(bool always) {
  if (!always && g_writeFailureReports.fetch_add(1) >= kMaxWriteFailureReports) return;
  BeepOnce();
  ScreenPrintf(msg::kWriteFailed, g_outputName.c_str());
}

void PipeReader(const char* fileArgument) {
  OpenOutput(fileArgument);
  while (true) {
    if (!WaitReadable()) break;
    const ssize_t got = TakeChunk();
    if (got == 0) {
      ReaderFinished.store(true);  // every writer is gone: the capture is complete
      return;
    }
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break;
    }
    PipeActivity.store(true);
    if (!WriteAll(InitialStderr(), g_chunk, static_cast<std::size_t>(got))) BeepOnce();
    BytesShown.fetch_add(static_cast<std::uint64_t>(got));
  }
  const int error = errno;
  BeepOnce();
  ScreenPrintf(msg::kPipeReadFailed, static_cast<unsigned long>(error));
  ReaderFinished.store(true);
}

bool StartPipeReader(const char* fileArgument) {
  fcntl(PipeReadHandle, F_SETFL, O_NONBLOCK);  // the read end is twyn's alone
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kReaderStackBytes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attributes, ReaderThread,
                                const_cast<char*>(fileArgument));
  pthread_attr_destroy(&attributes);
  if (rc != 0) errno = rc;
  return rc == 0;
}

}  // namespace twyn

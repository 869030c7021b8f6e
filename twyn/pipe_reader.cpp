// SPDX-License-Identifier: MIT
#include "pipe_reader.hpp"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "capture.hpp"
#include "messages.hpp"
#include "output_file.hpp"
#include "screen.hpp"
#include "tool/say.hpp"

namespace twyn {
namespace {

// Waits until the pipe can be read (data, or every writer gone). False when polling fails.
bool WaitReadable(const Capture& capture) {
  pollfd pending{capture.pipeRead, POLLIN, 0};
  while (poll(&pending, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Takes whatever the pipe holds into `chunk` and writes it through to the log. The byte
// count, 0 at end of file, or -1 with errno set.
ssize_t TakeChunk(Capture& capture, std::vector<char>& chunk) {
  const std::lock_guard<std::mutex> hold(capture.outputLock);
  const ssize_t got = read(capture.pipeRead, chunk.data(), chunk.size());
  if (got <= 0) return got;
  capture.bytesCaptured.fetch_add(static_cast<std::uint64_t>(got));
  StoreChunk(capture, chunk.data(), static_cast<std::size_t>(got));
  return got;
}

// The thread's start: it takes over the share of the capture that StartPipeReader made.
void* ReaderThread(void* share) {
  const std::unique_ptr<std::shared_ptr<Capture>> capture(
      static_cast<std::shared_ptr<Capture>*>(share));
  PipeReader(**capture);
  return nullptr;
}

}  // namespace

void PipeReader(Capture& capture) {
  std::vector<char> chunk(kReadChunkBytes);
  TakeUpOutput(capture);
  while (true) {
    if (!WaitReadable(capture)) break;
    const ssize_t got = TakeChunk(capture, chunk);
    if (got == 0) {
      capture.readerFinished.store(true);  // every writer is gone: the capture is complete
      return;
    }
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break;
    }
    capture.pipeActivity.store(true);
    if (!tool::WriteAll(capture.savedStderr, chunk.data(), static_cast<std::size_t>(got))) {
      capture.alarm.BeepOnce();
    }
    capture.bytesShown.fetch_add(static_cast<std::uint64_t>(got));
  }
  const int error = errno;
  capture.alarm.BeepOnce();
  ScreenPrintf(messages::kPipeReadFailed, static_cast<unsigned long>(error));
  capture.readerFinished.store(true);
}

bool StartPipeReader(const std::shared_ptr<Capture>& capture) {
  fcntl(capture->pipeRead, F_SETFL, O_NONBLOCK);  // the read end is twyn's alone
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kReaderStackBytes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  auto share = std::make_unique<std::shared_ptr<Capture>>(capture);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attributes, ReaderThread, share.get());
  pthread_attr_destroy(&attributes);
  if (rc != 0) {
    errno = rc;
    return false;
  }
  static_cast<void>(share.release());  // the thread owns it now
  return true;
}

}  // namespace twyn

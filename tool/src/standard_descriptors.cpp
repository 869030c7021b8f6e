// SPDX-License-Identifier: MIT
#include "tool/standard_descriptors.hpp"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tool {
namespace {

unsigned g_filledSlots = 0;  // bit N: descriptor N was closed and holds the filler
dev_t g_fillerDevice = 0;
ino_t g_fillerInode = 0;

bool IsClosed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// A descriptor that nothing can be done with: an O_PATH descriptor on an unnamed Unix
// socket, taken through the socket's own entry in /proc/self/fd, after which the socket
// itself is closed. An O_PATH descriptor cannot be read or written (EBADF), and opening it
// again by any name fails, as a socket cannot be opened (ENXIO). It needs no name in any
// directory. -1 when it cannot be made: without /proc, where no name leads to a descriptor
// either, or when no descriptor is left for the second step.
int UnopenableFiller() {
  const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketFd < 0) return -1;
  char name[32];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", socketFd);
  const int filler = open(name, O_PATH | O_CLOEXEC);
  close(socketFd);
  return filler;
}

// Where the socket cannot be had: an O_PATH descriptor on the root directory. It cannot be
// read or written either (EBADF); a name that opens it again gives a directory, which
// cannot be opened for writing and yields no data.
int DirectoryFiller() { return open("/", O_PATH | O_DIRECTORY | O_CLOEXEC); }

}  // namespace

void GuardStandardDescriptors() {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (IsClosed(fd)) closed |= 1u << fd;
  }
  if (closed == 0) return;
  // Descriptors are given lowest first, so the filler lands on a closed slot when another
  // is still free, else above 2; copies of it fill the other closed slots.
  int filler = UnopenableFiller();
  if (filler < 0) filler = DirectoryFiller();
  if (filler < 0) return;  // nothing left to open: no file can land on a free slot either
  struct stat status {};
  if (fstat(filler, &status) == 0) {
    g_fillerDevice = status.st_dev;
    g_fillerInode = status.st_ino;
  }
  for (int fd = 0; fd <= 2; ++fd) {
    if ((closed & (1u << fd)) == 0) continue;
    if (fd == filler || dup3(filler, fd, O_CLOEXEC) == fd) g_filledSlots |= 1u << fd;
  }
  if (filler > 2) close(filler);
}

bool HoldsClosedFiller(int fd) {
  if (fd < 0 || fd > 2 || (g_filledSlots & (1u << fd)) == 0) return false;
  struct stat status {};
  return fstat(fd, &status) == 0 && status.st_dev == g_fillerDevice &&
         status.st_ino == g_fillerInode;
}

}  // namespace tool

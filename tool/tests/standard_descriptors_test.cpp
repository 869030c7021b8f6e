// SPDX-License-Identifier: MIT
#include "tool/standard_descriptors.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether opening `name` fails, and with ENXIO unless any failure will do.
bool OpenFails(const char* name, int flags, bool enxio) {
  const int fd = open(name, flags, 0666);
  if (fd >= 0) return false;
  return !enxio || errno == ENXIO;
}

// In a child: closes the descriptors in `closed`, sets the descriptor limit to `limit` (0:
// leaves it), guards, and checks that a file opened next lands above 2 (or cannot be opened
// at all), and that each guarded slot fails as the closed one did: reading and writing
// with EBADF, and every name for it fails to open (with ENXIO when a descriptor is left to
// try it with). A slot open from the start is left alone.
int GuardInChild(std::initializer_list<int> closed, rlim_t limit = 0) {
  const pid_t child = fork();
  if (child == 0) {
    for (int fd : closed) close(fd);
    if (limit != 0) {
      const rlimit descriptors{limit, limit};
      if (setrlimit(RLIMIT_NOFILE, &descriptors) != 0) _exit(9);
    }
    tool::GuardStandardDescriptors();
    const int file = open("/dev/null", O_RDONLY);
    if (file >= 0 && file <= 2) _exit(10);
    if (file < 0 && limit == 0) _exit(10);
    if (file >= 0) close(file);
    const bool enxio = limit == 0;
    char byte = 'x';
    unsigned filled = 0;
    for (int fd : closed) {
      filled |= 1u << fd;
      const int flags = fcntl(fd, F_GETFD);
      if (flags == -1) _exit(11);
      if ((flags & FD_CLOEXEC) == 0) _exit(12);  // what the program starts finds it closed
      if (read(fd, &byte, 1) != -1 || errno != EBADF) _exit(13);
      if (write(fd, &byte, 1) != -1 || errno != EBADF) _exit(14);
      struct stat status {};
      if (fstat(fd, &status) != 0) _exit(15);
      char name[32];
      std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
      if (!OpenFails(name, O_RDONLY, enxio)) _exit(16);
      if (!OpenFails(name, O_WRONLY | O_CREAT | O_TRUNC, enxio)) _exit(17);
      std::snprintf(name, sizeof name, "/proc/%d/fd/%d", getpid(), fd);
      if (!OpenFails(name, O_RDWR, enxio)) _exit(18);
      if (!tool::HoldsClosedFiller(fd)) _exit(19);
    }
    for (int fd = 0; fd <= 2; ++fd) {
      if ((filled & (1u << fd)) == 0 && tool::HoldsClosedFiller(fd)) _exit(20);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GuardStandardDescriptors, FillsEveryClosedSlotSoThatItStillFails) {
  EXPECT_EQ(GuardInChild({0}), 0);
  EXPECT_EQ(GuardInChild({1}), 0);
  EXPECT_EQ(GuardInChild({1, 2}), 0);
  EXPECT_EQ(GuardInChild({0, 2}), 0);
  EXPECT_EQ(GuardInChild({0, 1, 2}), 0);
  EXPECT_EQ(GuardInChild({}), 0);
}

// With no descriptor above 2 left, the slot is still filled, so that no file lands on it.
TEST(GuardStandardDescriptors, FillsASlotWhenNoOtherDescriptorIsLeft) {
  const char* valgrind = std::getenv("KITTEST_VALGRIND");
  if (valgrind != nullptr && *valgrind != '\0') {
    GTEST_SKIP() << "valgrind keeps descriptors of its own and refuses so low a limit";
  }
  EXPECT_EQ(GuardInChild({0}, 3), 0);
  EXPECT_EQ(GuardInChild({1}, 3), 0);
}

// A copy of the filler put back with dup2 (which clears close-on-exec) is still known as it.
TEST(GuardStandardDescriptors, ACopyPutBackIsStillTheFiller) {
  const pid_t child = fork();
  if (child == 0) {
    close(1);
    tool::GuardStandardDescriptors();
    const int saved = fcntl(1, F_DUPFD_CLOEXEC, 3);
    int ends[2];
    if (saved < 0 || pipe(ends) != 0 || dup2(ends[1], 1) != 1) _exit(10);
    if (tool::HoldsClosedFiller(1)) _exit(11);  // the pipe is no filler
    if (dup2(saved, 1) != 1 || !tool::HoldsClosedFiller(1)) _exit(12);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

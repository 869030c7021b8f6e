// SPDX-License-Identifier: MIT
#include "tool/standard_descriptors.hpp"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child: closes the descriptors in `closed`, guards, and checks that a file opened next
// lands above 2 and that each guarded slot fails as the closed one did.
int GuardInChild(std::initializer_list<int> closed) {
  const pid_t child = fork();
  if (child == 0) {
    for (int fd : closed) close(fd);
    tool::GuardStandardDescriptors();
    const int file = open("/dev/null", O_RDONLY);
    if (file <= 2) _exit(10);
    char byte = 'x';
    for (int fd : closed) {
      if (fcntl(fd, F_GETFD) == -1) _exit(11);
      const ssize_t result = fd == 0 ? read(fd, &byte, 1) : write(fd, &byte, 1);
      if (result != -1 || errno != EBADF) _exit(12);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GuardStandardDescriptors, FillsEveryClosedSlotSoThatItStillFails) {
  EXPECT_EQ(GuardInChild({0}), 0);
  EXPECT_EQ(GuardInChild({1, 2}), 0);
  EXPECT_EQ(GuardInChild({0, 1, 2}), 0);
  EXPECT_EQ(GuardInChild({}), 0);
}

}  // namespace

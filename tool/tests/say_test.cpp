// SPDX-License-Identifier: MIT
#include "tool/say.hpp"

#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Runs `say` with the message descriptor on a pipe and returns what reached the pipe.
template <typename Say>
std::string Said(Say say) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  const int before = tool::MessageDescriptor();
  tool::SetMessageDescriptor(ends[1]);
  say();
  tool::SetMessageDescriptor(before);
  close(ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, size_t(got));
  close(ends[0]);
  return text;
}

TEST(Say, WritesTheFormattedTextWhole) {
  EXPECT_EQ(Said([] { tool::Say("ERROR: %s line %d\a\a\n", "in", 7); }), "ERROR: in line 7\a\a\n");
  const std::string longName(20000, 'n');
  EXPECT_EQ(Said([&] { tool::Say("<%s>", longName.c_str()); }), "<" + longName + ">");
}

}  // namespace

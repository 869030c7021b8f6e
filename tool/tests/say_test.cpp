// SPDX-License-Identifier: MIT
#include "tool/say.hpp"

#include <functional>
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
  // Everything is written before the first read, so the text has to fit in the pipe's own
  // capacity; a larger one would block here for good.
  say();
  tool::SetMessageDescriptor(before);
  // The last write end has to be closed before the loop below, or read would wait for more instead
  // of returning 0 at the end.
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

TEST(Line, PiecesOfAnyLengthArriveWholeAndInOrder) {
  const std::string shortPiece = "FROM=\xAE";
  // The explicit length 3 keeps the NUL and the b; built from the literal alone, the string would
  // stop after the a.
  const std::string nulls("a\0b", 3);
  const std::string longPiece(5000, 'l');
  // With the 14 bytes of "<twelve bytes>" this makes 4104.
  const std::string nearlyFull(4090, 'n');
  const std::string longName(6000, 'f');
  struct Case {
    const char* name;
    std::function<void(tool::Line&)> pieces;
    std::string expected;
  };
  const Case cases[] = {
      {"short pieces", [&](tool::Line& l) { l.Add(shortPiece).Add(nulls).Format("%d\n", 42); },
       shortPiece + nulls + "42\n"},
      {"a piece longer than the buffer",
       [&](tool::Line& l) { l.Add(shortPiece).Add(longPiece).Add("\n"); },
       shortPiece + longPiece + "\n"},
      {"a formatted piece that does not fit behind what is held",
       [&](tool::Line& l) { l.Add(nearlyFull).Format("<%s>", "twelve bytes").Add("\n"); },
       nearlyFull + "<twelve bytes>\n"},
      {"a formatted piece longer than the buffer",
       [&](tool::Line& l) { l.Add(shortPiece).Format("%s\n", longName.c_str()); },
       shortPiece + longName + "\n"},
  };
  for (const Case& c : cases) {
    // Compared inside EXPECT_TRUE, so a failure prints the case name rather than thousands of
    // bytes.
    EXPECT_TRUE(Said([&] {
                  tool::Line line(tool::To::kMessages);
                  c.pieces(line);
                  // Sends what the buffer still holds while the pipe is still the message
                  // descriptor.
                  line.End();
                }) == c.expected)
        << c.name;
  }
}

}  // namespace

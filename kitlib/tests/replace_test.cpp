// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "kit/alloc.hpp"
#include "kit/replace.hpp"
#include "kitlib.h"
#include "platform/tone.hpp"

namespace {

// One replacement and its outcome; `count` is the number of occurrences replaced.
struct Case {
  const char* text;
  const char* from;
  const char* to;
  const char* expected;
  int count;
};

// Matches are taken from left to right without overlap, so "aaa" holds "aa" once. Replaced text is
// not searched again: "abab" becomes "baba", whose inner "ab" stays. An empty `from` matches
// nothing.
const Case kCases[] = {
    {"aaaa", "aa", "b", "bb", 2},  {"aaa", "aa", "b", "ba", 1},     {"abc", "b", "bb", "abbc", 1},
    {"abc", "x", "y", "abc", 0},   {"a.b.c", ".", "", "abc", 2},    {"", "a", "b", "", 0},
    {"xyab", "ab", "Z", "xyZ", 1}, {"abab", "ab", "ba", "baba", 2}, {"abc", "", "X", "abc", 0},
};

TEST(KitReplaceString, Table) {
  for (const Case& c : kCases) {
    std::string buffer(c.text);
    // The routine works in place and is given no size, so the caller must provide room for the
    // longest result.
    buffer.resize(100, '\0');
    EXPECT_EQ(KitReplaceString(buffer.data(), c.from, c.to), c.count) << c.text;
    EXPECT_STREQ(buffer.c_str(), c.expected) << c.text;
  }
}

TEST(ReplaceAll, AgreesWithTheCRoutine) {
  for (const Case& c : kCases) {
    std::string text(c.text);
    EXPECT_EQ(kit::ReplaceAll(text, c.from, c.to), static_cast<std::size_t>(c.count)) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
    EXPECT_EQ(kit::CountOccurrences(c.text, c.from), static_cast<std::size_t>(c.count));
  }
}

TEST(KitReplaceString, AResultLongerThanTheRuleSizeStillFits) {
  // 2000 characters growing a hundredfold exceed ten times the text's length.
  std::string buffer(2000, 'a');
  const std::string to(100, 'b');
  // 2000 times 100 characters and the NUL.
  buffer.resize(200001, '\0');
  EXPECT_EQ(KitReplaceString(buffer.data(), "a", to.c_str()), 2000);
  EXPECT_EQ(std::string(buffer.c_str()), std::string(200000, 'b'));
}

// The scratch sizes that KitReplaceString asks for, seen through a recording heap.
std::size_t g_lastRequest = 0;
// Passes the request on to malloc and leaves its size where the test can read it.
void* Recording(std::size_t size) {
  g_lastRequest = size;
  return std::malloc(size);
}

TEST(KitReplaceString, ScratchSizes) {
  struct SizeCase {
    std::size_t length;
    const char* from;
    const char* to;
    std::size_t expected;
  };
  // When the replacement is not longer, the request is the length + 1, but at least 10000: 10
  // characters ask for 10000, and 10000 ask for 10001.
  const SizeCase cases[] = {
      {999, "a", "bb", 10000},   // longer replacement, short text: the minimum
      {1000, "a", "bb", 10010},  // longer replacement: ten times length + 1
      {9999, "a", "b", 10000},  {10000, "a", "b", 10001},
      {10, "a", "", 10000},     {10, "zz", "y", 0},  // nothing to replace: no block at all
  };
  kit::SetHeapForTesting(Recording);
  for (const SizeCase& c : cases) {
    std::string buffer(c.length, 'x');  // one occurrence of "a", at the start
    buffer[0] = 'a';
    // "bb" for "a" adds one character, and the NUL needs another.
    buffer.resize(c.length + 2, '\0');
    // Cleared before each call, so that a call without a request shows as 0 and not as the
    // previous size.
    g_lastRequest = 0;
    KitReplaceString(buffer.data(), c.from, c.to);
    EXPECT_EQ(g_lastRequest, c.expected) << c.length << c.from;
  }
  // Later tests in this process must not run on the recording heap.
  kit::SetHeapForTesting(nullptr);
}

int g_tones = 0;

// The statement runs in a child process, so its sink and failing heap do not reach other tests. If
// the routine returned, the exit code would be 0 or 1, not the expected 255.
TEST(KitReplaceStringDeathTest, AFailedScratchAllocationEndsTheProgram) {
  EXPECT_EXIT(
      {
        platform::SetToneSink([](unsigned, unsigned) { ++g_tones; });
        kit::SetHeapForTesting([](std::size_t) -> void* { return nullptr; });
        char text[] = "one zz to replace";
        KitReplaceString(text, "zz", "y");
        std::exit(g_tones == 2 ? 0 : 1);
      },
      testing::ExitedWithCode(255), "^KITSTR01\\(55\\): Malloc of 10000 bytes failed\\.\\.\\.\n$");
}

}  // namespace

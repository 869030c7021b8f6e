// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "kit/alloc.hpp"
#include "kitlib.h"
#include "platform/tone.hpp"

namespace {

// Checks that KitMalloc gives writable blocks, even for size 0, and how it ends the program when
// the heap gives none. The failure cases run in death-test children, which install their own tone
// sink and heap, so the parent process keeps its own.
TEST(KitMalloc, GivesUsableBlocksAndKitFreeReturnsZero) {
  auto* block = static_cast<char*>(KitMalloc(64, "TEST", 1));
  ASSERT_NE(block, nullptr);
  std::memset(block, 'x', 64);
  EXPECT_EQ(KitFree(block, "TEST", 2), 0);
  void* empty = KitMalloc(0, "TEST", 3);
  EXPECT_NE(empty, nullptr);
  KitFree(empty, "TEST", 4);
}

// Filled only by the sinks inside the death-test children; the parent's copy stays empty, so each
// child counts from zero.
std::vector<std::pair<unsigned, unsigned>> g_tones;

TEST(KitMallocDeathTest, FailureSoundsTwoTonesThenReportsAndExits255) {
  EXPECT_EXIT(
      {
        platform::SetToneSink([](unsigned hz, unsigned ms) { g_tones.emplace_back(hz, ms); });
        kit::SetHeapForTesting([](std::size_t) -> void* { return nullptr; });
        KitMalloc(123456, "MYMOD", 42);
      },
      testing::ExitedWithCode(255), "^MYMOD\\(42\\): Malloc of 123456 bytes failed\\.\\.\\.\n$");
  // The tones, seen in a child that checks them before it fails.
  EXPECT_EXIT(
      {
        platform::SetToneSink([](unsigned hz, unsigned ms) {
          g_tones.emplace_back(hz, ms);
          // Exiting within the second tone comes before the report and exit 255. Thus 7 means both
          // tones were right and in order, while 8, or 255 after fewer tones, fails the test.
          if (g_tones.size() == 2) {
            const bool right =
                g_tones[0] == std::pair{1000U, 1000U} && g_tones[1] == std::pair{2000U, 1000U};
            std::exit(right ? 7 : 8);
          }
        });
        kit::SetHeapForTesting([](std::size_t) -> void* { return nullptr; });
        KitMalloc(1, "MYMOD", 42);
      },
      testing::ExitedWithCode(7), "");
}

}  // namespace

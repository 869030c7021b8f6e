// SPDX-License-Identifier: MIT
#include "platform/tone.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The sink is a plain function pointer and cannot capture, so it records into a global.
std::vector<std::pair<unsigned, unsigned>> g_heard;

TEST(Tone, GoesToAnInstalledSink) {
  platform::SetToneSink([](unsigned hz, unsigned ms) { g_heard.emplace_back(hz, ms); });
  platform::Tone(1300, 80);
  platform::Tone(1000, 80);
  // Removed before the check, so later tones do not land here.
  platform::SetToneSink(nullptr);
  EXPECT_EQ(g_heard, (std::vector<std::pair<unsigned, unsigned>>{{1300, 80}, {1000, 80}}));
}

}  // namespace

// SPDX-License-Identifier: MIT
// DIGESTOR's streams under a file-size limit.
#include <gtest/gtest.h>

#include <string>

#include "digestor_reference.hpp"
#include "resource_limits.hpp"
#include "scratch_dir.hpp"

namespace digestor_test {
namespace {

// Under a file-size limit (ulimit -f) a standard output that is a file stops at the limit:
// a write error (74), never death by SIGXFSZ.
TEST(DigestorStreams, AWritePastTheFileSizeLimitEndsWith74) {
  kittest::ScratchDir dir;
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += std::to_string(i) + "\n";
  const std::string list = dir.Write("list", lines);
  kittest::Run run;
  run.beforeExec = kittest::LimitResource(RLIMIT_FSIZE, 4096);
  run.stdoutPath = dir / "out";
  const auto r = Digestor({"@" + list, "[$P1]"}, std::nullopt, run);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 74);
  EXPECT_EQ(r.err, "ERROR: Cannot write standard output: File too large\a\a\n");
  EXPECT_EQ(kittest::ReadFile(dir / "out").size(), 4096u);
}

}  // namespace
}  // namespace digestor_test

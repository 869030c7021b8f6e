// The deletion rules, decided from what the run knows at its end.
#include <gtest/gtest.h>

#include "deletion_rules.hpp"

namespace {

using twyn::Cleanup;

// The decision rests on four things: whether earlier content must survive, whether deletion on
// success was asked for, the command's result and the captured byte count. For example, append
// with deleteOnSuccess on an existing file gives kCutBack for result 0 but kKeep for result 2,
// with 5 bytes or none.
TEST(DecideCleanup, DeletesAnEmptyCaptureOrASucceededLogButKeepsEarlierContent) {
  const struct {
    const char* name;
    bool append;
    bool deleteOnSuccess;
    bool existed;  // the file was there before an append run
    int commandResult;
    unsigned bytes;
    Cleanup expected;
  } cases[] = {
      {"write mode, output", false, false, false, 0, 5, Cleanup::kKeep},
      {"write mode, nothing captured", false, false, false, 0, 0, Cleanup::kDelete},
      {"write mode, nothing captured, failed", false, false, false, 3, 0, Cleanup::kDelete},
      {"could not start: nothing captured", false, false, false, -1, 0, Cleanup::kDelete},
      {"# and 0", false, true, false, 0, 5, Cleanup::kDelete},
      {"# and 1", false, true, false, 1, 5, Cleanup::kKeep},
      {"# and -1 is no success", false, true, false, -1, 5, Cleanup::kKeep},
      {"append, new file, nothing captured", true, false, false, 0, 0, Cleanup::kDelete},
      {"append, new file, output", true, false, false, 0, 5, Cleanup::kKeep},
      {"append, old file, nothing captured", true, false, true, 0, 0, Cleanup::kKeep},
      {"append, old file, output", true, false, true, 0, 5, Cleanup::kKeep},
      {"#+, new file, 0", true, true, false, 0, 5, Cleanup::kDelete},
      {"#+, old file, 0", true, true, true, 0, 5, Cleanup::kCutBack},
      {"#+, old file, 0, nothing captured", true, true, true, 0, 0, Cleanup::kCutBack},
      {"#+, old file, 2", true, true, true, 2, 5, Cleanup::kKeep},
      {"#+, old file, 2, nothing captured", true, true, true, 2, 0, Cleanup::kKeep},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message; as the check below is not fatal, the remaining rows
    // still run.
    SCOPED_TRACE(c.name);
    twyn::OutputFile output;
    output.name = "log";
    output.append = c.append;
    output.deleteOnSuccess = c.deleteOnSuccess;
    twyn::OutputBefore before;
    before.existed = c.existed;
    // Kept consistent with existed: 100 bytes for an old file, 0 for none. The expected values are
    // decisions, not lengths, so 100 appears in none of them.
    before.size = c.existed ? 100 : 0;
    EXPECT_EQ(twyn::DecideCleanup(output, before, c.commandResult, c.bytes), c.expected);
  }
}

}  // namespace

// SPDX-License-Identifier: MIT
// Hostile input and an exhausted machine: template mode ends with its message and exit code,
// and never crashes or hangs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "digestor_reference.hpp"
#include "scratch_dir.hpp"

namespace digestor_test {
namespace {

TEST(DigestorFaults, ADirectoryAsInputFileIsAReadErrorOnLine1) {
  kittest::ScratchDir dir;
  const auto r = Digestor({"@" + dir.path().string(), "$P1"});
  EXPECT_EQ(r.exitCode, 155);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: Read error on line 1 of \"" + dir.path().string() + "\"\a\a\n\n");
}

TEST(DigestorFaults, AnInputPathThroughAFileCannotBeOpened) {
  kittest::ScratchDir dir;
  const std::string file = dir.Write("plain", "x\n");
  const auto r = Digestor({"@" + file + "/inside", "$P1"});
  EXPECT_EQ(r.exitCode, 82);
  EXPECT_EQ(r.err, "ERROR: Can open the input file \"" + file + "/inside\"\a\a\n\n");
}

TEST(DigestorFaults, CarriageReturnLineEndsGiveTheSameLines) {
  kittest::ScratchDir dir;
  const std::string unix = dir.Write("unix", "alice one\n~copy\nbob two\n");
  const std::string dos = dir.Write("dos", "alice one\r\n~copy\r\nbob two\r\n");
  const auto a = Digestor({"@" + unix, "$P1=$P2#"});
  const auto b = Digestor({"@" + dos, "$P1=$P2#"});
  EXPECT_EQ(a.exitCode, 0);
  EXPECT_EQ(b.exitCode, 0);
  EXPECT_EQ(a.out, b.out);
}

TEST(DigestorFaults, AMegabyteLineIsReadWholeAndEveryByteValueIsSurvived) {
  kittest::ScratchDir dir;
  std::string words;
  while (words.size() < 1000000) words += "w ";
  std::string bytes;
  for (int b = 1; b < 256; ++b) {
    bytes += static_cast<char>(b);
    if (b % 50 == 0) bytes += ' ';  // fields short enough to be hashed
  }
  // The byte line (two lines: it holds a line end) splits at its white space and gives its
  // own first fields; the megabyte line is skipped as a comment, and ends the run as a data
  // line.
  const std::string list =
      dir.Write("list", ";" + words + "\n" + bytes + "\n" + words + "\nnever\n");
  const auto r = Digestor({"@" + list, "[$P1]"});
  EXPECT_EQ(r.exitCode, 75);
  EXPECT_EQ(r.out.substr(0, 12), "[\x01\x02\x03\x04\x05\x06\x07\x08]\n[");
  EXPECT_EQ(r.out.find('w'), std::string::npos);
  EXPECT_EQ(r.err, "ERROR: Line 4 of \"" + list + "\" is longer than 1000 characters\a\a\n\n");
}

// Every replacement that finds something obtains KITLIB's scratch block for the call: one in
// the template itself, the escape of a hidden form, and a replacement of the line by line
// fallback (a field that could make a marker).
TEST(DigestorFaults, RunningOutOfMemoryForTheReplacementScratchEndsWith255) {
  if (!kittest::PreloadWorks()) GTEST_SKIP() << "the fault library cannot be preloaded here";
  std::string lead;
  const std::string quoted = FieldHiddenAs("q\"r", lead);
  ASSERT_NE(quoted, "");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"alice pw\n", "u=$P1 `x`"},
      {"\"" + quoted + "\"\n", "[$P1*]"},  // no replacement in the template itself
      {"$P2x pw\n", "[$P1]"},  // a field that could make a marker: the line by line fallback
  };
  for (const auto& [line, templ] : cases) {
    kittest::ScratchDir dir;
    const std::string list = dir.Write("list", line);
    kittest::Run run;
    run.env = {{"LD_PRELOAD", KITTEST_FAULTS}, {"KITTEST_FAIL_SIZE", "10000"}};
    const auto r = Digestor({"@" + list, templ}, std::nullopt, run);
    EXPECT_EQ(r.exitCode, 255) << templ;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "KITSTR01(55): Malloc of 10000 bytes failed...\n") << templ;
  }
}

}  // namespace
}  // namespace digestor_test

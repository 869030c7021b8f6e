// SPDX-License-Identifier: MIT
// Every line texweave prints leaves in one write, so that the lines of build steps that run
// at once and share one log never tear.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "texweave_run.hpp"
#include "traced_writes.hpp"

namespace texweave_test {
namespace {

// Three changes, in-line definitions that are noted, removed and refused, lines they change.
const std::string kChanges =
    "$DefineTextChange /free/ /FREE/\n$DefineTextChange /GNU/ /gnu/\n$DefineTextChange /an/ /AN/\n";
const std::string kInput =
    "This program is free\n"
    "$DefineTextChange /foo/ /bar/\n"
    "foo GNU free and an\n"
    "$DefineTextChange /foo/ //\n"
    "$DefineTextChange /q/ /r/ more\n"
    "foo again\n";

TEST(Writes, EveryPrintedLineLeavesInOneWrite) {
  if (const std::string why = kittest::WhyNoTrace(); !why.empty()) GTEST_SKIP() << why;
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "with TEXWEAVE_DEBUG" : "without TEXWEAVE_DEBUG");
    Texweave tw;
    tw.dir().Write("ch", kChanges);
    tw.dir().Write("in", kInput);
    kittest::Run run;
    if (debug) run.env = {{"TEXWEAVE_DEBUG", "1"}};
    const kittest::Traced traced = tw.runner().RunTraced({"ch", "in", "out"}, run);
    ASSERT_EQ(traced.result.exitCode, 0) << traced.result.err;
    EXPECT_TRUE(kittest::TornWrites(traced.writes).empty())
        << kittest::Shown(kittest::TornWrites(traced.writes));

    // The trace holds all that reached the streams, and each printed line is one write.
    std::string out;
    std::string err;
    std::vector<std::string> printed;
    std::size_t firstFileWrite = traced.writes.size();  // of the output file
    for (std::size_t i = 0; i < traced.writes.size(); ++i) {
      const kittest::TracedWrite& write = traced.writes[i];
      if (write.fd == 1) out += write.bytes;
      if (write.fd == 2) err += write.bytes;
      if (write.fd <= 2) printed.push_back(write.bytes);
      if (write.path.ends_with("/out")) firstFileWrite = std::min(firstFileWrite, i);
    }
    EXPECT_EQ(out, traced.result.out);
    EXPECT_EQ(err, traced.result.err);
    const std::vector<std::string> lines = {
        "in(2): Will translate \"foo\" to \"bar\"\n",
        "in(4): Will remove any existing definition for \"foo\"\n",
        "ERROR: in(5): Incorrectly formatted definition \"$DefineTextChange /q/ /r/ more\"\a\n",
        "CHANGES\n~~~~~~~\n",
        "\t   2 x \"free\"\n",
        "\t   1 x \"GNU\"\n",
        "\t   2 x \"an\"\n",
        "5 changes made to in.  3 lines out of 6 processed.\n\n"};
    for (const std::string& line : lines) {
      EXPECT_EQ(std::count(printed.begin(), printed.end(), line), 1) << line;
    }
    if (debug) {
      for (const std::string& line : {std::string("SOURCE  >foo GNU free and an\n"),
                                      std::string("    FROM=\xAE"
                                                  "GNU\xAF TO=\xAE"
                                                  "gnu\xAF\n"),
                                      std::string("AFTER   >foo gnu FREE and an\n\n")}) {
        EXPECT_EQ(std::count(printed.begin(), printed.end(), line), 1) << line;
      }
    }
    // The note of the first definition is out before the output file's first block.
    const auto note = std::find_if(
        traced.writes.begin(), traced.writes.end(),
        [&](const kittest::TracedWrite& w) { return w.fd == 1 && w.bytes == lines[0]; });
    ASSERT_NE(note, traced.writes.end());
    EXPECT_LT(static_cast<std::size_t>(note - traced.writes.begin()), firstFileWrite);
  }
}

std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(Writes, ManyRunsSharingOnePipeKeepEveryLineWhole) {
  if (kittest::UnderValgrind()) GTEST_SKIP() << "200 runs at once under valgrind take too long";
  // As in `make -j` over many texweave steps with one log: 200 runs at once, both streams of
  // all of them in one pipe, each printing a note for each of 100 in-line definitions.
  Texweave tw;
  std::string input;
  for (int i = 0; i < 100; ++i) {
    input += "$DefineTextChange /from text " + std::to_string(i) + "/ /to text/\n";
    input += "a line with from text " + std::to_string(i) + " in it\n";
  }
  tw.dir().Write("ch", kChanges);
  tw.dir().Write("in", input);
  kittest::Run shell;
  shell.cwd = tw.dir().path().string();
  shell.noInput = true;
  shell.env = {
      {"TW", TEXWEAVE_PATH}, {"TEXWEAVE_DEBUG", std::nullopt}, {"SOURCE_DATE_EPOCH", std::nullopt}};
  shell.args = {"-c", "\"$TW\" ch in out 2>&1"};
  const kittest::Result one = kittest::RunProgram("/bin/sh", shell);
  ASSERT_EQ(one.exitCode, 0);
  shell.args = {"-c",
                "i=0; while [ $i -lt 200 ]; do \"$TW\" ch in out$i 2>&1 & i=$((i+1)); done; wait"};
  const kittest::Result all = kittest::RunProgram("/bin/sh", shell);
  ASSERT_EQ(all.exitCode, 0);
  std::string expected;
  for (int i = 0; i < 200; ++i) expected += one.out;
  EXPECT_TRUE(SortedLines(all.out) == SortedLines(expected)) << "some lines are torn";
}

}  // namespace
}  // namespace texweave_test

// SPDX-License-Identifier: MIT
// The command line, the line loop, change application, file errors and the summary.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "texweave_run.hpp"

namespace texweave_test {
namespace {

const std::string kUsage =
    "CORRECT SYNTAX:\n"
    "\tTEXWEAVE[.EXE]  ChangesFile  InFileName  OutFileName [$StopTextChanges] "
    "[$RemoveBlankLines]\n"
    "\n"
    "The ChangesFile contains lines of the form:\n"
    "\n"
    "    #define  FromString  ToString\n"
    "\n"
    "Blank lines or lines starting with \";\" are comments and \";;\" begins\n"
    "an inline comment.\n"
    "\n"
    "The From or To strings may be quoted (single or double) if not quoted\n"
    "then any embedded \"0x??\" strings are converted to character format.\n"
    "\a\a";

const std::string kAtoB = "$DefineTextChange \"a\" \"b\"\n";

TEST(CommandLine, TooFewArgumentsOrAnUnknownOptionPrintTheUsage) {
  Texweave tw;
  tw.dir().Write("ch", kAtoB);
  tw.dir().Write("in", "a\n");
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"ch", "in"},
      {"ch", "in", "out", "$stoptextchanges"},
      {"ch", "in", "out", "$RemoveBlankLines", "-x"},
      {"ch", "in", "out", "$StopTextChangesX"},
  };
  for (const auto& args : wrong) {
    const Outcome o = tw.RunArgs(args);
    EXPECT_EQ(o.code, 255);
    EXPECT_EQ(o.err, kUsage);
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(o.file);
  }
}

TEST(CommandLine, OptionsMayRepeatInAnyOrder) {
  Texweave tw;
  const Outcome o =
      tw.Run(kAtoB, "a\n\n<$a>\n", {"$RemoveBlankLines", "$StopTextChanges", "$RemoveBlankLines"});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.file, "a\nb\n");  // stopped: only the reference is filled in
  EXPECT_EQ(o.err, Totals("1", "0", "3"));
}

TEST(LineLoop, StripsTrailingWhiteSpaceAndEndsEveryLineWithOneNewline) {
  Texweave tw;
  const Outcome o = tw.Run(kAtoB, "  a \t\r\nnone\n\n   \nend a");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.file, "  b\nnone\n\n\nend b\n");
  EXPECT_EQ(o.out, "CHANGES\n~~~~~~~\n\t   2 x \"a\"\n\n");
  EXPECT_EQ(o.err, Totals("2", "5", "5"));
}

TEST(LineLoop, BlankLineRemovalDropsLinesThatAreWhiteSpaceOnly) {
  Texweave tw;
  const Outcome o =
      tw.Run("$DefineTextChange /x/ / /\n", "a\n\n \t\nx\nb\n", {"$RemoveBlankLines"});
  EXPECT_EQ(o.file, "a\nb\n");  // "x" became blank through a change and is dropped too
}

TEST(LineLoop, ChangesAndWritesEveryLineWholeWhateverItsLength) {
  Texweave tw;
  const std::string a999(999, 'a');
  const std::string c1000(1000, 'c');
  // "qr" across where a read of 1000 characters would have cut the first line.
  const std::string z1500 = std::string(999, 'z') + "qr" + std::string(499, 'z');
  const Outcome o =
      tw.Run("$DefineTextChange /qr/ /QR/\n", z1500 + "\n" + c1000 + "\n" + a999 + "\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.file, std::string(999, 'z') + "QR" + std::string(499, 'z') + "\n" + c1000 + "\n" +
                        a999 + "\n");
  EXPECT_EQ(o.err, Totals("1", "3", "3"));
}

// A line of a megabyte, over several read blocks, with From texts across every edge where a
// block or a read of 1000 characters could cut it, changed by rules in a chain; once as it
// stands, once with trailing white space, which takes it the other way through the loop.
TEST(LineLoop, ChangesAMegabyteLineWholeAcrossEveryEdge) {
  std::string line(std::size_t{1} << 20, 'z');
  std::size_t marks = 0;
  for (std::size_t at = 999; at + 2 < line.size(); at += at % 2 == 0 ? 1000 : 4095) {
    line.replace(at, 2, "XY");
    ++marks;
  }
  for (std::size_t block = std::size_t{1} << 17; block < line.size();
       block += std::size_t{1} << 17) {
    line.replace(block - 1, 2, "XY");
    ++marks;
  }
  std::string expected;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const bool mark = line.compare(at, 2, "XY") == 0;
    expected += mark ? "abb" : line.substr(at, 1);
    at += mark ? 1 : 0;
  }
  Texweave tw;
  const Outcome o = tw.Run("$DefineTextChange /XY/ /ab/\n$DefineTextChange /b/ /bb/\n",
                           line + "\n" + line + " \t\n");
  EXPECT_EQ(o.code, 0);
  ASSERT_TRUE(o.file);
  EXPECT_TRUE(*o.file == expected + "\n" + expected + "\n");
  char uses[16];
  std::snprintf(uses, sizeof uses, "\t%4zu x ", 2 * marks);  // each mark, on both lines
  EXPECT_EQ(o.out, std::string("CHANGES\n~~~~~~~\n") + uses + "\"XY\"\n" + uses + "\"b\"\n\n");
}

TEST(LineLoop, PassesNulBytesThrough) {
  Texweave tw;
  const Outcome o = tw.Run(kAtoB, std::string("a\0a\n\0\n", 6));
  EXPECT_EQ(o.file, std::string("b\0b\n\0\n", 6));
}

// Lines that no change touches are copied as they stand, side by side with lines that are
// changed and definitions that come and go between them; each line sees the list of its own
// moment.
TEST(LineLoop, UntouchedLinesAndInLineDefinitionsTakeTurns) {
  Texweave tw;
  const Outcome o = tw.Run("$DefineTextChange \"zz\" \"y\"\n",
                           std::string("plain line\n  indented plain\nx\0y\n"
                                       "$DefineTextChange /plain/ /PLAIN/\nplain again\n"
                                       "$DefineTextChange /plain/ //\nplain at last zz\n",
                                       124));
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.file, std::string("plain line\n  indented plain\nx\0y\nPLAIN again\n"
                                "plain at last y\n",
                                60));
  EXPECT_EQ(o.out,
            "in(4): Will translate \"plain\" to \"PLAIN\"\n"
            "in(6): Will remove any existing definition for \"plain\"\n"
            "CHANGES\n~~~~~~~\n\t   1 x \"zz\"\n\n");
  EXPECT_EQ(o.err, Totals("1", "5", "7"));
}

// Plain lines taken in runs, over many of the reader's blocks, between lines that end runs:
// bare newlines (which runs hold), trailing white space, CRLF, a line after white space that
// begins with "<" but is no directive, and in-line definitions that come and go, each of which
// the next line sees; a match at a line's first byte and a "<" or "$" later in a line.
TEST(LineLoop, RunsOfPlainLinesKeepWhatTheLoopDoesToEachLine) {
  Texweave tw;
  std::string input;
  std::string file;
  std::string messages;
  std::size_t lineNumber = 0;
  bool defined = false;
  const auto add = [&](const std::string& in, const std::string& out) {
    input += in;
    file += out;
    ++lineNumber;
  };
  for (int i = 0; i < 6000; ++i) {
    if (i % 1000 == 500) {
      defined = !defined;
      add(defined ? "$DefineTextChange /line/ /LINE/\n" : "$DefineTextChange /line/ //\n", "");
      messages += "in(" + std::to_string(lineNumber) + "): " +
                  (defined ? "Will translate \"line\" to \"LINE\"\n"
                           : "Will remove any existing definition for \"line\"\n");
    }
    add("xa az line\n", defined ? "xb c LINE\n" : "xb c line\n");
    add("\n", "\n");
    add("end a \t\n", "end b\n");
    add("  <not a directive a\n", "  <not b directive b\n");
    add("crlf a\r\n", "crlf b\n");
    add("a<b$c\n", "b<b$c\n");
  }
  const Outcome o = tw.Run(kAtoB + "$DefineTextChange \"bz\" \"c\"\n", input);
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.file, file);
  EXPECT_EQ(o.out, messages + "CHANGES\n~~~~~~~\n\t42000 x \"a\"\n\t6000 x \"bz\"\n\n");
  EXPECT_EQ(o.err, Totals("48,000", "36,000", "36,006"));
}

TEST(LineLoop, AnEmptyInputWritesAnEmptyFile) {
  Texweave tw;
  const Outcome o = tw.Run(kAtoB, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.file, "");
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, Totals("0", "0", "0"));
}

TEST(ChangeApplication, EachEntrySeesTheLineAsTheEntriesBeforeLeftIt) {
  Texweave tw;
  EXPECT_EQ(tw.Run(kAtoB + "$DefineTextChange /b/ /c/\n", "a\n").file, "c\n");
  EXPECT_EQ(tw.Run("$DefineTextChange /b/ /c/\n" + kAtoB, "a\n").file, "b\n");
  EXPECT_EQ(tw.Run("$DefineTextChange /aa/ /b/\n", "aaaaa\n").file, "bba\n");
  EXPECT_EQ(tw.Run("$DefineTextChange /b/ /bb/\n", "abc\n").file, "abbc\n");
}

TEST(ChangeApplication, ABlankLineEntryFillsBlankLinesWithoutCounting) {
  Texweave tw;
  const Outcome o =
      tw.Run("$DefineTextChange // /x/\n" + kAtoB, "\n   \na\n", {"$RemoveBlankLines"});
  EXPECT_EQ(o.file, "x\nx\nb\n");
  EXPECT_EQ(o.out, "CHANGES\n~~~~~~~\n\t   1 x \"a\"\n\n");
}

TEST(ChangeApplication, ALineMayGrowWithoutLimit) {
  Texweave tw;
  const std::string big(900, 'B');
  const Outcome o = tw.Run("$DefineTextChange /a/ /" + big + "/\n$DefineTextChange /B/ /CC/\n",
                           std::string(999, 'a') + "\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.file, std::string(999 * 1800, 'C') + "\n");
  EXPECT_EQ(o.out, "CHANGES\n~~~~~~~\n\t 999 x \"a\"\n\t899100 x \"B\"\n\n");
}

TEST(ChangeApplication, RunningOutOfMemoryEndsTheRunWithCode255) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  if (kittest::UnderValgrind())
    GTEST_SKIP() << "valgrind needs more address space than the limit leaves";
  // Each "a" becomes 900 "b", each "b" 900 "c": 999 characters would grow to 809 million.
  const std::string b900(900, 'b');
  const std::string c900(900, 'c');
  Texweave tw;
  tw.dir().Write("ch",
                 "$DefineTextChange /a/ /" + b900 + "/\n$DefineTextChange /b/ /" + c900 + "/\n");
  tw.dir().Write("in", "ok\n" + std::string(999, 'a') + "\n");
  const Outcome o = tw.RunWithAddressLimit(256u << 20);
  EXPECT_EQ(o.code, 255);
  EXPECT_EQ(o.err, "ERROR: Not enough memory to go on\a\a\n\n");
#endif
}

TEST(DebugTrace, ShowsEverySourceLineAndEveryChange) {
  Texweave tw;
  const Outcome o =
      tw.Run("$DefineTextChange // /filled/\n" + kAtoB + "$DefineTextChange /q/ /r/\n",
             "  xa a\n\n<$Level+>\nnone\n", {}, {{"TEXWEAVE_DEBUG", ""}});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "SOURCE  >  xa a\n"
            "    FROM=\xAE"
            "a\xAF TO=\xAE"
            "b\xAF\n"
            "AFTER   >  xb b\n\n"
            "SOURCE  >\n"
            "BLANK -->filled\n"
            "SOURCE  >none\n"
            "CHANGES\n~~~~~~~\n\t   2 x \"a\"\n\n");
}

TEST(DebugTrace, TracesALongLineOnce) {
  const std::string line = std::string(1500, 'x') + "a";
  Texweave tw;
  const Outcome o = tw.Run(kAtoB, line + "\n", {}, {{"TEXWEAVE_DEBUG", ""}});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "SOURCE  >" + line +
                       "\n"
                       "    FROM=\xAE"
                       "a\xAF TO=\xAE"
                       "b\xAF\n"
                       "AFTER   >" +
                       std::string(1500, 'x') +
                       "b\n\n"
                       "CHANGES\n~~~~~~~\n\t   1 x \"a\"\n\n");
  EXPECT_EQ(o.err, Totals("1", "1", "1"));
}

TEST(Files, ProblemsWithTheFilesEndTheRunWithTheirCodes) {
  Texweave tw;
  tw.dir().Write("ch", kAtoB);
  tw.dir().Write("in", "a\n");
  tw.dir().Write("empty", "; only a comment\n\n   ;; and another\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  const Case cases[] = {
      {{"missing", "in", "out"}, 253, "ERROR: Can't open the definition file \"missing\"\a\n"},
      {{"empty", "in", "out"}, 250, "No definitions found in \"empty\"\a\n"},
      {{"ch", "missing", "out"}, 254, "ERROR: Can open the input file \"missing\"\a\a\n\n"},
      {{"ch", "in", "no/such/out"}, 254, "ERROR: Can open the output file \"no/such/out\"\a\a\n\n"},
      {{".", "in", "out"}, 251, "ERROR: Read error on the definition file \".\"\a\n"},
      // Writing over the input would empty it before it is read.
      {{"ch", "in", "./in"}, 254, "ERROR: The output file \"./in\" is the input file\a\a\n\n"},
  };
  for (const Case& c : cases) {
    const Outcome o = tw.RunArgs(c.args);
    EXPECT_EQ(o.code, c.code) << c.args[0];
    EXPECT_EQ(o.err, c.err) << c.args[0];
    EXPECT_FALSE(o.file) << c.args[0];
  }
  EXPECT_EQ(kittest::ReadFile(tw.dir() / "in"), "a\n");
}

TEST(Files, AReadOrWriteErrorIsReportedAndNeverSuccess) {
  Texweave tw;
  tw.dir().Write("ch", kAtoB);
  tw.dir().Write("in", std::string(200000, 'a') + "\n");
  Outcome o = tw.RunArgs({"ch", "in", "/dev/full"});
  EXPECT_EQ(o.code, 248);
  EXPECT_EQ(o.err, "ERROR: Write error on the output file \"/dev/full\"\a\a\n\n");
  std::string lines;  // changed lines, which go straight into the output buffer
  for (int i = 0; i < 40000; ++i) lines += "a\n";
  tw.dir().Write("in", lines);
  o = tw.RunArgs({"ch", "in", "/dev/full"});
  EXPECT_EQ(o.code, 248);
  EXPECT_EQ(o.err, "ERROR: Write error on the output file \"/dev/full\"\a\a\n\n");
  tw.dir().Write("in", "a\n");  // a short output fails only when it is flushed
  o = tw.RunArgs({"ch", "in", "/dev/full"});
  EXPECT_EQ(o.code, 248);
  EXPECT_EQ(o.err, "ERROR: Write error on the output file \"/dev/full\"\a\a\n\n");
  EXPECT_EQ(o.out, "");
  o = tw.RunArgs({"ch", ".", "out"});
  EXPECT_EQ(o.code, 248);
  EXPECT_EQ(o.err, "ERROR: Read error on the input file \".\"\a\a\n\n");
}

// The input arrives whole and in order however much of its size the file system tells: a
// regular file larger than the largest read block, a pipe, whose size is unknown, and a file
// of /proc, which shows a size of 0 and is read into a block that grows. The bytes are those
// of the two variables of a process's environment: short lines, a line longer than the
// first blocks and one longer than the largest block, NUL bytes, and no newline at the end;
// the output grows by a third, past the output buffer that the input's size gives.
TEST(Files, TheInputIsReadWholeHoweverItsSizeIsKnown) {
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += "line " + std::to_string(i) + " a\n";
  const std::string longest(70000, 'y');  // twice: across the two variables
  const std::string first = "\n" + lines + std::string(9000, 'x') + " a\n" + longest;
  const std::string second = longest + " a\n" + lines + "end a";
  const std::string input =
      "A=" + first + std::string(1, '\0') + "B=" + second + std::string(1, '\0');
  std::string expected;
  for (const char c : input) expected += c == 'a' ? std::string("<a>") : std::string(1, c);
  expected += "\n";
  const std::string changes = "$DefineTextChange /a/ /<a>/\n";
  const std::string list = "CHANGES\n~~~~~~~\n\t4003 x \"a\"\n\n";
  const auto totals = [](const std::string& name) {
    return "4,003 changes made to " + name + ".  4,004 lines out of 4,004 processed.\n\n";
  };

  Texweave tw;
  Outcome o = tw.Run(changes, input);
  EXPECT_EQ(o.code, 0);
  EXPECT_TRUE(o.file == expected) << "a regular file";
  EXPECT_EQ(o.out, list);
  EXPECT_EQ(o.err, totals("in"));

  kittest::Run pipe;
  pipe.input = input;
  o = tw.RunWith({"ch", "/dev/stdin", "out"}, pipe);
  EXPECT_EQ(o.code, 0);
  EXPECT_TRUE(o.file == expected) << "a pipe";
  EXPECT_EQ(o.out, list);
  EXPECT_EQ(o.err, totals("/dev/stdin"));

  // texweave with an environment of these two variables alone, reading it back.
  kittest::Run proc;
  proc.args = {"-i", "A=" + first, "B=" + second, TEXWEAVE_PATH, "ch", "/proc/self/environ", "out"};
  proc.cwd = tw.dir().path().string();
  const kittest::Result r = kittest::RunProgram("/usr/bin/env", proc);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(kittest::ReadFile(tw.dir() / "out") == expected) << "a file of /proc";
  EXPECT_EQ(r.out, list);
  EXPECT_EQ(r.err, kBanner + totals("/proc/self/environ"));
}

TEST(Summary, ListsUsedEntriesInListOrderAndGroupsTheTotals) {
  std::string input;
  for (int i = 0; i < 56000; ++i) input += i < 1234 ? "a\n" : "x\n";
  input += "$StopTextChanges\n";
  for (int i = 0; i < 788; ++i) input += "a\n";
  Texweave tw;
  const Outcome o = tw.Run("$DefineTextChange /unused/ //\n" + kAtoB, input);
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "CHANGES\n~~~~~~~\n\t1234 x \"a\"\n\n");
  EXPECT_EQ(o.err, Totals("1,234", "56,000", "56,789"));
}

}  // namespace
}  // namespace texweave_test

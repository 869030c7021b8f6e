// SPDX-License-Identifier: MIT
// The changes file and in-line definitions, seen through the built program.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "texweave_run.hpp"

namespace texweave_test {
namespace {

// Runs the built program on a changes file, named ch in its messages, and an input file, named in,
// and checks exit code, output, report and error text. Definitions from the changes file are in
// force from the first input line, while one made in the input counts from the line after it. A
// faulty line in the changes file ends the run, but a faulty definition in the input is only
// reported and the old definitions stay in force.
TEST(ChangesFile, RejectsTheFirstFaultyLineWithItsNumber) {
  struct Case {
    std::string changes;
    std::string err;
  };
  // This message is for a line whose first word is not exactly the keyword. The other one is for a
  // line that has the keyword but not exactly two closed fields after it.
  const std::string invalid2 = "ERROR: Line 2 of the definition file \"ch\" is invalid\a\n";
  const std::string badly3 =
      "ERROR: Line 3 of the definition file \"ch\" is incorrectly formatted\a\n";
  const std::string ok = "$DefineTextChange /a/ /b/\n";
  const Case cases[] = {
      {ok + "#define a b\n", invalid2},
      {ok + "$definetextchange /a/ /b/\n", invalid2},
      {ok + "$DefineTextChange/a/ /b/\n", invalid2},  // the keyword runs on into the field
      {ok + "\"unclosed\n", invalid2},
      {ok + "  ; comment\n$DefineTextChange /a/\n", badly3},
      {ok + "\n$DefineTextChange /a/ /b/ word\n", badly3},
      {ok + "\n$DefineTextChange \"a;;b\" /c/\n", badly3},  // ";;" cuts inside the field
      {ok + "\n$DefineTextChange\n", badly3},
      {ok + "\n$DefineTextChange /a/ /b\n", badly3},
      {ok + "\n$DefineTextChange /a/ /b/\n#define\n", ""},  // the line after is never read
  };
  Texweave tw;
  for (const Case& c : cases) {
    const Outcome o = tw.Run(c.changes, "a\n");
    if (c.err.empty()) {
      EXPECT_EQ(o.code, 252) << c.changes;
      EXPECT_EQ(o.err, "ERROR: Line 4 of the definition file \"ch\" is invalid\a\n");
      continue;
    }
    EXPECT_EQ(o.code, 252) << c.changes;
    EXPECT_EQ(o.err, c.err) << c.changes;
    // A rejected changes file leaves no output file behind.
    EXPECT_FALSE(o.file) << c.changes;
  }
}

TEST(ChangesFile, AcceptsAnyDelimitersQuotedKeywordsAndComments) {
  Texweave tw;
  const Outcome o = tw.Run(
      "; a comment line\n"
      "   ;; an indented comment\n"
      "\t \n"
      "'$DefineTextChange' 'one' \"1\"   ;; a comment after the fields\n"
      "\"$DefineTextChange\" /t w o/ |2|\n"
      "  $DefineTextChange   xZx yBy\n"
      "$DefineTextChange /del/ //\n"
      "$DefineTextChange \"<$0x41>bc\" \"[<$0x3B>;]\"\n"
      "$DefineTextChange /s;<$0x3B>s/ /semi/\n",
      "one t w o Z del Abc s;;s <$0x41>\n");
  EXPECT_EQ(o.code, 0);
  // Deleting "del" leaves the two spaces around it. Escapes are resolved in both fields of a
  // definition, so "<$0x41>bc" matches "Abc" and its new text becomes "[;;]". The input is not
  // decoded, so its own "<$0x41>" comes out unchanged.
  EXPECT_EQ(o.file, "1 2 B  [;;] semi <$0x41>\n");
}

TEST(ChangesFile, ARedefinitionMovesTheEntryToTheEnd) {
  Texweave tw;
  const Outcome o = tw.Run(
      "$DefineTextChange /a/ /1/\n$DefineTextChange /b/ /2/\n$DefineTextChange /c/ /3/\n"
      "$DefineTextChange /a/ /c/\n",
      "abc\n");
  EXPECT_EQ(o.file, "c23\n");  // b, c, then a, whose "c" no later entry changes
  // The report follows list order. "c" counts 1, for the c of the input alone, since the c written
  // by the last entry appeared after the "c" entry had run.
  EXPECT_EQ(o.out, "CHANGES\n~~~~~~~\n\t   1 x \"b\"\n\t   1 x \"c\"\n\t   1 x \"a\"\n\n");
}

TEST(InLineDefinition, AddsReplacesAndRemovesEntriesFromTheNextLineOn) {
  Texweave tw;
  const Outcome o = tw.Run("$DefineTextChange /a/ //\n",
                           "a1\n"
                           "  $DefineTextChange /a/ //   ;; removes the deletion\n"
                           "a2\n"
                           "$DefineTextChangeXYZ /a/ /b/\n"
                           "a3\n"
                           "$DefineTextChange // /blank/\n"
                           "\n"
                           "$DefineTextChange // //\n"
                           "\n"
                           "$DefineTextChange /<$0x41>/ /x/\n"
                           "A\n");
  EXPECT_EQ(o.code, 0);
  // An empty From stands for an empty line: the first one becomes "blank", and the second stays
  // empty because the entry has been removed by then. The keyword is accepted with XYZ run on to
  // it, which the changes file would reject.
  EXPECT_EQ(o.file, "1\na2\nb3\nblank\n\nx\n");
  // The notes show the fields as written, with "<$0x41>" unresolved, while the report shows the
  // resolved "A".
  EXPECT_EQ(o.out,
            "in(2): Will remove any existing definition for \"a\"\n"
            "in(4): Will translate \"a\" to \"b\"\n"
            "in(6): Will translate \"\" to \"blank\"\n"
            "in(8): Will remove any existing definition for \"\"\n"
            "in(10): Will translate \"<$0x41>\" to \"x\"\n"
            "CHANGES\n~~~~~~~\n\t   1 x \"a\"\n\t   1 x \"A\"\n\n");
  // Four changes were made, but the total is 2: the counts of the first "a" entry and of the empty
  // one went when those entries were removed.
  EXPECT_EQ(o.err, Totals("2", "6", "11"));
}

// Lines of any length are read whole: a long comment line is one comment, long From and To
// texts are whole texts, and the lines are counted whole in notes and messages.
TEST(ChangesFile, ReadsLongLinesWhole) {
  const std::string from(1200, 'f');
  const std::string to(1500, 't');
  const std::string comment = "; " + std::string(1500, 'c') + "\n";
  Texweave tw;
  Outcome o =
      tw.Run(comment + "$DefineTextChange /" + from + "/ /" + to + "/\n", "<" + from + ">\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.file, "<" + to + ">\n");
  // A first word too long for the keyword's buffer is never the keyword.
  o = tw.Run(comment + "$DefineTextChange /a/ /b/\n" + std::string(1001, 'x') + " /a/ /b/\n",
             "a\n");
  EXPECT_EQ(o.code, 252);
  // The number 3 is right only if the long comment counts as one line: the comment, the good
  // definition, then the long word.
  EXPECT_EQ(o.err, "ERROR: Line 3 of the definition file \"ch\" is invalid\a\n");
}

TEST(InLineDefinition, TakesLongTextsAndIgnoresALongRunOnOfTheKeyword) {
  const std::string from(1500, 'f');
  const std::string to(2500, 't');
  Texweave tw;
  const Outcome o =
      tw.Run("$DefineTextChange /a/ /b/\n", std::string(2000, 'a') +
                                                "\n"
                                                "$DefineTextChange" +
                                                std::string(1500, 'Z') +
                                                " /a/ /c/\n"
                                                "a\n"
                                                "$DefineTextChange /" +
                                                from + "/ /" + to + "/\n" + from + "\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.file, std::string(2000, 'b') + "\nc\n" + to + "\n");
  EXPECT_EQ(o.out,
            "in(2): Will translate \"a\" to \"c\"\n"
            "in(4): Will translate \"" +
                from + "\" to \"" + to +
                "\"\n"
                "CHANGES\n~~~~~~~\n\t   1 x \"a\"\n\t   1 x \"" +
                from + "\"\n\n");
  EXPECT_EQ(o.err, Totals("2", "3", "5"));
}

TEST(InLineDefinition, AFaultyOneIsReportedAndTheRunGoesOn) {
  Texweave tw;
  const Outcome o =
      tw.Run("$DefineTextChange /a/ /b/\n",
             "x\n\t$DefineTextChange /a/ /c/ more   ;; note\n$DefineTextChange /q/\na\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.file, "x\nb\n");
  // The quoted definition leaves out the leading tab and the trailing comment. The two faulty
  // lines count among the 4 lines read but not among the 2 text lines.
  EXPECT_EQ(o.err,
            "ERROR: in(2): Incorrectly formatted definition \"$DefineTextChange /a/ /c/ more\"\a\n"
            "ERROR: in(3): Incorrectly formatted definition \"$DefineTextChange /q/\"\a\n" +
                Totals("1", "2", "4"));
}

TEST(ChangeList, AFailedAllocationEndsTheRunWithItsNumberAndCode249) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  // The sanitizer is known at compile time, valgrind only at run time, hence two separate checks.
  if (kittest::UnderValgrind())
    GTEST_SKIP() << "valgrind needs more address space than the limit leaves";
  // Definitions of nearly 900 bytes each, more than 16 MiB of address space can hold.
  const std::string pad(440, 'x');
  std::string changes;
  // The number keeps each From text distinct; equal ones would replace each other and the list
  // would not grow. The padding alone is 880 * 20000 = 17,600,000 bytes, above the limit of
  // 16,777,216.
  for (int i = 0; i < 20000; ++i) {
    changes +=
        "$DefineTextChange /" + std::to_string(i) + pad + "/ /" + pad + std::to_string(i) + "/\n";
  }
  Texweave tw;
  // The files have to be in place first, because RunWithAddressLimit is given only the limit.
  tw.dir().Write("ch", changes);
  tw.dir().Write("in", "x\n");
  const Outcome o = tw.RunWithAddressLimit(16u << 20);
  EXPECT_EQ(o.code, 249);
  // Which request fails, and its size, depends on the allocator and the platform, so the pattern
  // asks only for positive numbers.
  const std::regex message(
      "ERROR: malloc\\(\\) #[1-9][0-9]* failed trying to allocate [1-9][0-9]* bytes of memory\\.\a\n");
  EXPECT_TRUE(std::regex_match(o.err, message)) << o.err;
  EXPECT_FALSE(o.file);
#endif
}

}  // namespace
}  // namespace texweave_test

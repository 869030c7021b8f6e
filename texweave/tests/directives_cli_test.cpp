// SPDX-License-Identifier: MIT
// Directives in the input and the references filled in while the changes are stopped.
#include <gtest/gtest.h>

#include <string>

#include "texweave_run.hpp"

namespace texweave_test {
namespace {

// Runs the built program on inputs that mix directive lines with text. Directives change the
// level, the margin, blank line removal or the mode for the lines after them and leave no line of
// their own in the output. While the changes are active, From texts are replaced wherever they
// stand; while they are stopped, only references such as <$VER> and built-in values are filled in.
const std::string kVer = "$DefineTextChange /VER/ /2.1/\n";

TEST(Directives, AreRecognisedOnlyAtTheStartOfALineAndCaseSensitive) {
  Texweave tw;
  const Outcome o = tw.Run(kVer,
                           "$StopTextChanges\n"
                           "<$Level?>\n"
                           "   <$Level+>\n"
                           "<$Level?>\n"
                           "text <$Level+>\n"
                           "<$level+>\n"
                           "<$Level-> and more words\n"
                           "<$Level-> \n"
                           "<$Level?>\n"
                           "<$Level=5>\n<$Level?>\n"
                           "<$Level= -3>\n<$Level?>\n"
                           "<$Level=abc>\n<$Level?>\n"
                           "<$Level=12abc>\n<$Level?>\n"
                           "<$Level=+7\n<$Level?>\n"
                           "<$Margin?> <$Margin+>\n"
                           "<$Margin+>\n<$Margin+>\n<$Margin->\n<$Margin?>\n"
                           "<$Margin=-40>\n<$Margin?>\n");
  EXPECT_EQ(o.code, 0);
  // Level and margin start at 1. White space before a directive and words after it do no harm, so
  // the two decrements take the level from 2 to 0. A value without digits gives 0, "12abc" gives
  // 12, and "+7" works without the closing bracket. A line that starts with a query is text, so
  // the <$Margin+> after it is not carried out.
  EXPECT_EQ(o.file, "1\n2\ntext <$Level+>\n<$level+>\n0\n5\n-3\n0\n12\n7\n1 <$Margin+>\n2\n-40\n");
  EXPECT_EQ(o.err, Totals("0", "0", "26"));
}

// A directive word deep in a long line is text, wherever a read of 1000 characters would have
// cut the line; a directive line of any length is carried out: the last line is filled in
// as the stopped changes fill it.
TEST(Directives, AreRecognisedOnlyAtTheStartOfAWholeLine) {
  Texweave tw;
  const std::string x1000(1000, 'x');
  const Outcome o =
      tw.Run("$DefineTextChange /none/ /such/\n", x1000 + "$StopTextChanges\n" + x1000 +
                                                      "<$Level+>\n"
                                                      "$StopTextChanges" +
                                                      x1000 +
                                                      "\n"
                                                      "a <$Level?>\n");
  EXPECT_EQ(o.code, 0);
  // The level is still 1, so the <$Level+> deep in the second line was not carried out. That it is
  // filled in at all shows that $StopTextChanges took effect with 1000 characters run on to it.
  EXPECT_EQ(o.file, x1000 + "$StopTextChanges\n" + x1000 + "<$Level+>\na 1\n");
  // The 2 counts the text lines met while the changes were active; the last line came after the
  // stop.
  EXPECT_EQ(o.err, Totals("0", "2", "4"));
}

TEST(Directives, AreFoundAfterLongLeadingWhiteSpaceWhileTheChangesAreActive) {
  Texweave tw;
  const Outcome o = tw.Run(kVer, std::string(20, ' ') +
                                     "$DefineTextChange /a/ /b/\n"
                                     "a VER\n" +
                                     std::string(17, '\t') +
                                     "$DefineTextChange /b/ /c/\n"
                                     "a b VER\n");
  EXPECT_EQ(o.code, 0);
  // Entries run in list order, so in the last line "a" becomes "b" and the later entry turns both
  // into "c".
  EXPECT_EQ(o.file, "b 2.1\nc c 2.1\n");
}

TEST(Directives, TheNumberAfterTheEqualsSignSkipsOnlySpaceTabLineFeedAndCarriageReturn) {
  struct Case {
    std::string directive;
    std::string shown;
  };
  // Vertical tab and form feed, which strtol would skip, end the number before its first digit, so
  // the value is 0.
  const Case cases[] = {
      {"<$Level= \t 8>", "8"}, {"<$Level=\r-9>", "-9"}, {"<$Margin=\t\r 6>", "6"},
      {"<$Level=\v4>", "0"},   {"<$Level=\f4>", "0"},   {"<$Margin=\v6>", "0"},
      {"<$Margin= \f6>", "0"},
  };
  Texweave tw;
  for (const Case& c : cases) {
    const std::string shows = c.directive.starts_with("<$Level") ? "<$Level?>" : "<$Margin?>";
    const Outcome o = tw.Run(kVer, c.directive + "\n" + shows + "\n", {"$StopTextChanges"});
    EXPECT_EQ(o.code, 0) << c.directive;
    EXPECT_EQ(o.file, c.shown + "\n") << c.directive;
  }
}

TEST(Directives, SwitchBlankLineRemovalAndTheChangesMode) {
  Texweave tw;
  const Outcome o = tw.Run(kVer,
                           "VER\n\n<$RemoveBlankLines>\n\n  \nVER\n<$KeepBlankLines>\n\n"
                           "$StopTextChangesNow\nVER <$VER>\n\n$StartTextChanges\nVER <$VER>\n"
                           "$StartTextChanges\nVER\n");
  // Under <$RemoveBlankLines> the empty line and the line of two spaces both vanish. While
  // stopped, the plain VER stays and <$VER> is filled in; once started again, the VER inside the
  // brackets is replaced like other text, giving <$2.1>.
  EXPECT_EQ(o.file, "2.1\n\n2.1\n\nVER 2.1\n\n2.1 <$2.1>\n2.1\n");
  EXPECT_EQ(o.out, "CHANGES\n~~~~~~~\n\t   6 x \"VER\"\n\n");
  // The 6 changes are one in each of the two early VER lines, one reference while stopped, two in
  // "VER <$VER>" and one in the last line. The 8 lines met while active include the two that were
  // removed.
  EXPECT_EQ(o.err, Totals("6", "8", "15"));
}

TEST(StoppedMode, FillsBuiltInValuesFirstThenEntryReferencesInListOrder) {
  Texweave tw;
  const Outcome o = tw.Run(
      "$DefineTextChange /A/ /<$B> <$Date?>/\n"
      "$DefineTextChange /B/ /bee/\n"
      "$DefineTextChange /C/ /<$A>/\n"
      "$DefineTextChange // /blank/\n",
      "<$A>|<$C>|<$Date?>|<$Time?>|<$IpfTime?>|<$IpfTimeVersion?>|<$>|A B\n\n",
      {"$StopTextChanges"}, {{"SOURCE_DATE_EPOCH", "1709683140"}});  // 2024-03-05 23:59 UTC
  EXPECT_EQ(o.code, 0);
  // <$A> becomes "<$B> <$Date?>" and the B entry then fills in "bee", but the date stays because
  // built-in values had their turn first. <$C> becomes "<$A>" after the A entry has run, so it
  // stays too. The empty From answers to <$>, yet leaves the empty line alone while the changes
  // are stopped.
  EXPECT_EQ(o.file, "bee <$Date?>|<$A>|05/03/24|11:59p|11&colon.59p|050324.2359|blank|A B\n\n");
  EXPECT_EQ(o.out,
            "CHANGES\n~~~~~~~\n\t   1 x \"A\"\n\t   1 x \"B\"\n\t   1 x \"C\"\n"
            "\t   1 x \"\"\n\n");
  EXPECT_EQ(o.err, Totals("4", "0", "2"));
}

TEST(StoppedMode, DefinitionsMadeWhileStoppedServeTheLinesAfter) {
  Texweave tw;
  const Outcome o = tw.Run(kVer,
                           "$StopTextChanges\n<$N>\n$DefineTextChange /N/ /3/\n<$N> <$VER>\n"
                           "<$Level+>\n<$Level?> <$Date?>\n",
                           {}, {{"SOURCE_DATE_EPOCH", "946684800"}});  // 2000-01-01 00:00 UTC
  // A reference without an entry is left as it stands, so the first <$N> stays and the one after
  // the definition becomes 3.
  EXPECT_EQ(o.file, "<$N>\n3 2.1\n2 01/01/00\n");
}

}  // namespace
}  // namespace texweave_test

// SPDX-License-Identifier: MIT
// Template mode: skipped lines, copy lines, fields, and the order of the replacements.
#include <gtest/gtest.h>

#include "digestor_reference.hpp"
#include "scratch_dir.hpp"

namespace digestor_test {
namespace {

kittest::Result Expand(const std::string& list, const std::string& templ) {
  kittest::ScratchDir dir;
  return Digestor({"@" + dir.Write("list", list), templ});
}

TEST(DigestorTemplate, CommentAndBlankLinesPrintNothing) {
  for (const std::string list : {"", "\n\n  \t\n", "; comment\n  ;x y\n;; note\n   ;; note\n"}) {
    const auto r = Expand(list, "$P1");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }
}

TEST(DigestorTemplate, CopyLinesPrintTheirRestUnchanged) {
  const auto r = Expand("~  word  ;; comment\n~\n  ~$P1 `x` $Version\nfield\n", "[$P1]");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "  word\n\n$P1 `x` $Version\n[field]\n");
}

TEST(DigestorTemplate, TemplateWithoutMarkersOncePerDataLine) {
  const auto r = Expand("a\n;skip\nb c\n\"quoted\"\n", "say `hi`");
  EXPECT_EQ(r.out, "say \"hi\"\nsay \"hi\"\nsay \"hi\"\n");
}

// The replacement order and what follows from it.
TEST(DigestorTemplate, ReplacementOrder) {
  const std::string h1 = ReferenceHash("one");
  const std::string h2 = ReferenceHash("Two");
  struct Case {
    std::string what, line, templ, expected;
  };
  const std::vector<Case> cases = {
      {"backquote to double quote", "one", "`$P1`", "\"one\""},
      {"$Hash behind $P2 is its hash", "one Two", "$P2$Hash", h2},
      {"$Hash elsewhere is #", "one", "x$Hash $P1 $Hash", "x# one #"},
      {"$Version", "one", "v$Version", "v94.245"},
      {"$NewLine breaks the line", "one", "a$NewLine$P1", "a\none"},
      {"# and * markers before the field", "one", "$P1#|$P1*|$P1",
       h1 + "|" + ReferenceHidden("one") + "|one"},
      {"$P1 then a digit", "one", "$P10", "one0"},
      {"lower-case $hash stays", "one", "$P1$hash", "one$hash"},
      {"markers are case-sensitive", "one", "$p1 $NEWLINE $version", "$p1 $NEWLINE $version"},
      {"a field holding $P2 gets P2", "x$P2y Two", "$P1", "xTwoy"},
      {"a field holding $P1# gets no hash", "one $P1#", "$P2", "$P1#"},
      {"a field P3 holding $P1 keeps it", "one Two $P1", "$P3", "$P1"},
      {"a field not in the template brings in nothing", "one $P3 three", "$P1|$P3", "one|three"},
      {"template-only texts in a field stay", "$Version `q` $Hash $NewLine", "$P1|$P2|$P3|$P4",
       "$Version|`q`|$Hash|$NewLine"},
      {"field case kept, hash case-free", "oNe", "$P1 $P1#", "oNe " + h1},
  };
  for (const auto& c : cases) {
    const auto r = Expand(c.line + "\n", c.templ);
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_EQ(r.out, c.expected + "\n") << c.what;
  }
}

TEST(DigestorTemplate, HashTextCanCompleteAFieldMarker) {
  // "$P" before "$P1#": a hash text that begins with a digit 1 to 5 makes "$P1" to "$P5",
  // which the field replacements then fill in.
  for (int i = 0; i < 100; ++i) {
    const std::string field = std::to_string(i) + "f";
    const std::string hash = ReferenceHash(field);
    if (hash[0] < '1' || hash[0] > '5') continue;
    const auto r = Expand(field + "\n", "$P$P1#");
    EXPECT_EQ(r.out, (hash[0] == '1' ? field : "") + hash.substr(1) + "\n");
    return;
  }
  FAIL() << "no hash beginning with 1 to 5 found";
}

TEST(DigestorTemplate, HiddenFormHoldingAFieldMarkerGetsThatField) {
  std::string lead;
  const std::string plain = FieldHiddenAs("$P3", lead);
  ASSERT_NE(plain, "");
  const auto r = Expand("\"" + plain + "\" two three\n", "<$P1*>");
  EXPECT_EQ(r.out, "<" + lead + "three>\n");
}

TEST(DigestorTemplate, HiddenFormsAreEscaped) {
  // Backslashes are doubled first, so the ones put before double quotes stay single.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\\b", "a\\\\b"}, {"q\"r", "q\\\"r"}, {"\\\"", "\\\\\\\""}};
  for (const auto& [tail, escaped] : cases) {
    std::string lead;
    const std::string plain = FieldHiddenAs(tail, lead);
    ASSERT_NE(plain, "") << tail;
    const auto r = Expand("\"" + plain + "\"\n", "$P1*");
    EXPECT_EQ(r.out, lead + escaped + "\n") << tail;
    EXPECT_EQ(lead + escaped, ReferenceHidden(plain));
  }
}

TEST(DigestorTemplate, MissingFieldsAreEmptyButHashedAndHidden) {
  const std::string empty = "[" + ReferenceHash("") + "|" + ReferenceHidden("") + "]";
  auto r = Expand("a b\n", "$P1,$P2,$P3.[$P3#|$P3*]");
  EXPECT_EQ(r.out, "a,b,." + empty + "\n");
  r = Expand("1 2 3 4 5 6 7\n", "$P1$P2$P3$P4$P5$P6$P7");
  EXPECT_EQ(r.out, "12345$P6$P7\n");
}

TEST(DigestorTemplate, RejectedFieldEmptiesItAndTheFieldsAfter) {
  const std::string empty = ReferenceHash("");
  for (const std::string line : {"a \"bc d e", "a \"b\"c d e", "a 'open d e"}) {
    const auto r = Expand(line + "\n", "$P1|$P2|$P3|$P5#");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "a|||" + empty + "\n") << line;
  }
  // The comment cut comes first, also inside quotes.
  const auto r = Expand("a \"b;;c\" d\n", "$P1|$P2|$P3");
  EXPECT_EQ(r.out, "a||\n");
}

TEST(DigestorTemplate, QuotedFieldsKeepBlanksAndOtherQuote) {
  const auto r = Expand("'say \"hi\"' \"it's\" \"\"\n", "$P1|$P2|$P3|");
  EXPECT_EQ(r.out, "say \"hi\"|it's||\n");
}

// Every line is read whole: what is handled of it (up to a NUL and a ";;", without the white
// space at its end) may have 1000 characters; a longer copy or data line ends the run after
// the lines before it, while comment and blank lines are skipped at any length.
TEST(DigestorTemplate, WholeLinesAndTheLongestOneHandled) {
  const std::string fits = "x" + std::string(998, ' ') + "y";  // 1000 characters
  const std::string blanks(3000, ' ');
  struct Case {
    std::string list;
    std::string out;
    int tooLongLine;  // 0: the run ends with 0
  };
  const Case cases[] = {
      // 1000 characters and the line end are one line: the next one is line 2.
      {fits + "\n" + fits + "z\n", "[x|y]\n", 2},
      {fits + "\r\n" + fits + blanks + "\r\nok\n", "[x|y]\n[x|y]\n[ok|]\n", 0},
      {"~" + std::string(999, 'c') + "\n", std::string(999, 'c') + "\n", 0},
      {"a\n~" + std::string(1000, 'c') + "\nb\n", "[a|]\n", 2},
      // Comment and blank lines of any length, also where the comment begins far out.
      {";" + std::string(5000, 'c') + "\n" + blanks + "\n" + blanks + ";;x\n" + blanks + ";x\nok\n",
       "[ok|]\n", 0},
      {"a b;;" + std::string(5000, 'c') + "\n" + std::string("e\0", 2) + std::string(5000, 'f') +
           "\n",
       "[a|b]\n[e|]\n", 0},
      {"a" + std::string(999, ' ') + ";;" + std::string(3000, 'c') + "\n", "[a|]\n", 0},
      {"a" + std::string(1000, ' ') + ";;" + std::string(3000, 'c') + "\n", "[a|]\n", 0},
      // Too long: text past the 1000th character before any cut.
      {"a" + std::string(1000, ' ') + ";\n", "", 1},
      {"ok\n" + blanks + "x\n", "[ok|]\n", 2},
      {"ok\n" + fits + blanks + "z;;\n", "[ok|]\n", 2},
      {"ok\n\n" + std::string(2000000, 'g'), "[ok|]\n", 3},  // no line end at the end
  };
  for (const Case& c : cases) {
    kittest::ScratchDir dir;
    const std::string list = dir.Write("list", c.list);
    const auto r = Digestor({"@" + list, "[$P1|$P2]"});
    const std::string shown = c.list.substr(0, 40);
    EXPECT_EQ(r.out, c.out) << shown;
    if (c.tooLongLine == 0) {
      EXPECT_EQ(r.exitCode, 0) << shown;
      EXPECT_EQ(r.err, "") << shown;
    } else {
      EXPECT_EQ(r.exitCode, 75) << shown;
      EXPECT_EQ(r.err, "ERROR: Line " + std::to_string(c.tooLongLine) + " of \"" + list +
                           "\" is longer than 1000 characters\a\a\n\n")
          << shown;
    }
  }
}

TEST(DigestorTemplate, CarriageReturnsAndTrailingBlanksAreStripped) {
  const auto r = Expand("a b  \r\n", "[$P2]");
  EXPECT_EQ(r.out, "[b]\n");
}

}  // namespace
}  // namespace digestor_test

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
      {"# and * markers before the field", "one", "$P1#|$P1*|$P1", h1 + "|" +
                                                                   ReferenceHidden("one") + "|one"},
      {"$P1 then a digit", "one", "$P10", "one0"},
      {"lower-case $hash stays", "one", "$P1$hash", "one$hash"},
      {"markers are case-sensitive", "one", "$p1 $NEWLINE $version", "$p1 $NEWLINE $version"},
      {"a field holding $P2 gets P2", "x$P2y Two", "$P1", "xTwoy"},
      {"a field holding $P1# gets no hash", "one $P1#", "$P2", "$P1#"},
      {"a field P3 holding $P1 keeps it", "one Two $P1", "$P3", "$P1"},
      {"a field not in the template brings in nothing", "one $P3 three", "$P1|$P3", "one|three"},
      {"template-only texts in a field stay", "$Version `q` $Hash $NewLine",
       "$P1|$P2|$P3|$P4", "$Version|`q`|$Hash|$NewLine"},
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

TEST(DigestorTemplate, LongLinesAreReadInParts) {
  // 1000 characters and the line end: the line end comes alone and is skipped.
  const std::string full = "x" + std::string(998, ' ') + "y";
  auto r = Expand(full + "\n", "$P1-$P2");
  EXPECT_EQ(r.out, "x-y\n");
  // One character more: it comes with the next read, as a line of its own.
  r = Expand(full + "z\n", "$P1-$P2");
  EXPECT_EQ(r.out, "x-y\nz-\n");
}

TEST(DigestorTemplate, CarriageReturnsAndTrailingBlanksAreStripped) {
  const auto r = Expand("a b  \r\n", "[$P2]");
  EXPECT_EQ(r.out, "[b]\n");
}

}  // namespace
}  // namespace digestor_test

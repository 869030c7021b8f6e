// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "kit/parse.hpp"
#include "kitlib.h"

namespace {

// One call and its outcome. `size` counts the NUL, so "abc" fits in 4 and is too long for 3. A
// refused line expects an empty token and an advance of 0.
struct TokenCase {
  const char* line;
  int32_t size;
  int32_t expected;
  const char* token;
  int advance;  // how far the cursor moves
};

// The fields are the white space, the single-character tokens (null for none) and the escape
// character (0 for none).
const KitParseOptions kEscapes{" \t\n\r", nullptr, '\\'};
const KitParseOptions kSingles{" \t\n\r", "=,", 0};

// Runs one case on a private, writable copy of the line and checks the code, the token, the cursor
// and the bytes behind the buffer.
void Check(const KitParseOptions* opts, const TokenCase& c) {
  std::string line(c.line);
  char* cursor = line.data();
  // The routine is told `c.size` bytes, but the string holds 8 more, which must keep their fill.
  std::string token(static_cast<std::size_t>(c.size) + 8, 'X');  // room to see overruns
  const int32_t got = KitParseGetNextToken(opts, token.data(), c.size, &cursor);
  EXPECT_EQ(got, c.expected) << "line [" << c.line << "]";
  EXPECT_STREQ(token.c_str(), c.token) << "line [" << c.line << "]";
  EXPECT_EQ(cursor - line.data(), c.advance) << "line [" << c.line << "]";
  // Index `c.size` is the first byte outside the buffer: with size 4, bytes 4 to 11 are checked.
  for (std::size_t i = static_cast<std::size_t>(c.size); i < token.size(); ++i) {
    ASSERT_EQ(token[i], 'X') << "written past the buffer: [" << c.line << "]";
  }
}

// Null options mean blank, tab, newline and carriage return as white space, no single-character
// tokens and no escapes. White space after a token is consumed with it: "  abc  def" advances 2 +
// 3 + 2 = 7. A quote opens a quoted token only at the token's start, and the other kind of quote
// inside it is ordinary.
TEST(KitParseGetNextToken, DefaultOptions) {
  const TokenCase cases[] = {
      {"", 1001, KIT_TOKEN_NONE, "", 0},
      {" \t  ", 1001, KIT_TOKEN_NONE, "", 0},
      {"abc", 4, KIT_TOKEN_PLAIN, "abc", 3},
      {"abc", 3, KIT_TOKEN_TOO_LONG, "", 0},
      {"  abc  def", 1001, KIT_TOKEN_PLAIN, "abc", 7},
      {"\"abc\"", 4, KIT_TOKEN_QUOTED, "abc", 5},
      {"\"abcd\"", 4, KIT_TOKEN_TOO_LONG, "", 0},
      {"\"abc\"x", 1001, KIT_TOKEN_BAD_AFTER_QUOTE, "", 0},
      {"\"abc\" def", 1001, KIT_TOKEN_QUOTED, "abc", 6},
      {"\"abc", 1001, KIT_TOKEN_UNTERMINATED, "", 0},
      {"\"\"", 1001, KIT_TOKEN_QUOTED, "", 2},
      {"'a\"b'", 1001, KIT_TOKEN_QUOTED, "a\"b", 5},
      {"\"a'b\"", 1001, KIT_TOKEN_QUOTED, "a'b", 5},
      {"ab\"cd e", 1001, KIT_TOKEN_PLAIN, "ab\"cd", 6},
      {"\"a\\tb\"", 1001, KIT_TOKEN_QUOTED, "a\\tb", 6},
      {"'x' ", 1001, KIT_TOKEN_QUOTED, "x", 4},
      {"a=b", 1001, KIT_TOKEN_PLAIN, "a=b", 3},
  };
  for (const TokenCase& c : cases) Check(nullptr, c);
}

// Inside quotes the escape character must be followed by a known character. Case counts, so \n is
// read and \N refused. A line that ends right after the escape character is reported as
// unterminated, not as a bad escape.
TEST(KitParseGetNextToken, Escapes) {
  const TokenCase cases[] = {
      {"\"a\\tb\"", 1001, KIT_TOKEN_QUOTED, "a\tb", 6},
      {"\"\\n\\r\"", 1001, KIT_TOKEN_QUOTED, "\n\r", 6},
      {"\"a\\\\b\"", 1001, KIT_TOKEN_QUOTED, "a\\b", 6},
      {"\"a\\\"b\"", 1001, KIT_TOKEN_QUOTED, "a\"b", 6},
      {"'a\\'b'", 1001, KIT_TOKEN_QUOTED, "a'b", 6},
      {"\"a\\qb\"", 1001, KIT_TOKEN_BAD_ESCAPE, "", 0},
      {"\"a\\Nb\"", 1001, KIT_TOKEN_BAD_ESCAPE, "", 0},
      {"\"ab\\", 1001, KIT_TOKEN_UNTERMINATED, "", 0},
      // An escape pair counts as one character against the size.
      {"\"\\t\\t\\t\"", 4, KIT_TOKEN_QUOTED, "\t\t\t", 8},
      {"\"\\t\\t\\t\\t\"", 4, KIT_TOKEN_TOO_LONG, "", 0},
      // Outside quotes the escape character is ordinary.
      {"a\\qb", 1001, KIT_TOKEN_PLAIN, "a\\qb", 4},
  };
  for (const TokenCase& c : cases) Check(&kEscapes, c);
}

// A plain token stops in front of a single-character token without consuming it, so "name=value"
// advances 4. Such a character may also follow a closing quote directly, where an ordinary letter
// is an error.
TEST(KitParseGetNextToken, SingleCharacterTokens) {
  const TokenCase cases[] = {
      {"=value", 1001, KIT_TOKEN_SINGLE, "=", 1},
      {"= value", 1001, KIT_TOKEN_SINGLE, "=", 2},
      {"name=value", 1001, KIT_TOKEN_PLAIN, "name", 4},
      {"\"x\",y", 1001, KIT_TOKEN_QUOTED, "x", 3},
      {"\"x\"y", 1001, KIT_TOKEN_BAD_AFTER_QUOTE, "", 0},
  };
  for (const TokenCase& c : cases) Check(&kSingles, c);
}

// A buffer of one byte has room for the NUL alone.
TEST(KitParseGetNextToken, ABufferOfOneByteHoldsOnlyTheEmptyToken) {
  const TokenCase cases[] = {
      {"abc", 1, KIT_TOKEN_TOO_LONG, "", 0},   {"\"a\"", 1, KIT_TOKEN_TOO_LONG, "", 0},
      {"\"abc", 1, KIT_TOKEN_TOO_LONG, "", 0}, {"\"\"", 1, KIT_TOKEN_QUOTED, "", 2},
      {" \t", 1, KIT_TOKEN_NONE, "", 0},
  };
  for (const TokenCase& c : cases) Check(nullptr, c);
  Check(&kEscapes, {"\"\\t\"", 1, KIT_TOKEN_TOO_LONG, "", 0});
  Check(&kEscapes, {"'' x", 1, KIT_TOKEN_QUOTED, "", 3});
  Check(&kSingles, {"=", 1, KIT_TOKEN_TOO_LONG, "", 0});
}

// Without a byte to write, whatever the line holds: too long, nothing written, nothing read.
TEST(KitParseGetNextToken, ABufferOfNoBytesIsNeverWritten) {
  for (const char* text : {"abc", "", "\"\""}) {
    for (const int32_t size : {0, -1, INT32_MIN}) {
      std::string line(text);
      char* cursor = line.data();
      char token[] = "XXX";
      EXPECT_EQ(KitParseGetNextToken(nullptr, token, size, &cursor), KIT_TOKEN_TOO_LONG) << size;
      EXPECT_STREQ(token, "XXX") << size;
      EXPECT_EQ(cursor, line.data()) << size;
    }
  }
  std::string line = "abc";
  char* cursor = line.data();
  EXPECT_EQ(KitParseGetNextToken(nullptr, nullptr, 16, &cursor), KIT_TOKEN_TOO_LONG);
  EXPECT_EQ(cursor, line.data());
}

// The cursor carries the position from call to call. It stands at 4, 5, 10, 12, 15, 16 and 19
// after the seven tokens; the steps to 12 and 19 include trailing blanks.
TEST(KitParseGetNextToken, WalksALineToItsEnd) {
  std::string line = "name=value, \"x\",y  ";
  char* cursor = line.data();
  char token[1001];
  // The second KIT_TOKEN_NONE shows that calling again at the end of the line is harmless and
  // gives the same answer.
  const std::pair<int32_t, std::string> expected[] = {
      {KIT_TOKEN_PLAIN, "name"}, {KIT_TOKEN_SINGLE, "="}, {KIT_TOKEN_PLAIN, "value"},
      {KIT_TOKEN_SINGLE, ","},   {KIT_TOKEN_QUOTED, "x"}, {KIT_TOKEN_SINGLE, ","},
      {KIT_TOKEN_PLAIN, "y"},    {KIT_TOKEN_NONE, ""},    {KIT_TOKEN_NONE, ""},
  };
  for (const auto& [code, text] : expected) {
    EXPECT_EQ(KitParseGetNextToken(&kSingles, token, sizeof token, &cursor), code);
    EXPECT_EQ(token, text);
  }
  EXPECT_EQ(*cursor, '\0');
}

// White space is tested first: "=", the blank and "=" are all skipped, and "a" ends the advance at
// 4.
TEST(KitParseGetNextToken, ACharacterInBothSetsIsWhiteSpace) {
  const KitParseOptions both{" =", "=,", 0};
  Check(&both, {"= =a", 1001, KIT_TOKEN_PLAIN, "a", 4});
}

// The cursor stays in front of the leading blanks too, so the second call sees the same text and
// must fail in the same way.
TEST(KitParseGetNextToken, AFailedCallConsumesNothing) {
  std::string line = "  \"abc";
  char* cursor = line.data();
  char token[16];
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(KitParseGetNextToken(nullptr, token, sizeof token, &cursor), KIT_TOKEN_UNTERMINATED);
    EXPECT_EQ(cursor, line.data());
  }
}

// The marker is searched for without regard to quotes, and what stands before it then loses its
// trailing white space. A null marker cuts no comment, and a single ";" does not match ";;".
TEST(KitParseRemoveTrailingWhiteSpc, CutsTheCommentAndTheEnd) {
  struct Case {
    const char* line;
    const char* marker;
    const char* expected;
  };
  const Case cases[] = {
      {"word   ;; a comment", ";;", "word"},
      {"\"a ;; b\"", ";;", "\"a"},
      {" \t \r\n", ";;", ""},
      {"", ";;", ""},
      {"text ;; x\n", nullptr, "text ;; x"},
      {"text\t \r\n", nullptr, "text"},
      {";; only", ";;", ""},
      {"a;b", ";;", "a;b"},
  };
  for (const Case& c : cases) {
    std::string line(c.line);
    const std::size_t oldLength = line.size();
    KitParseRemoveTrailingWhiteSpc(nullptr, line.data(), c.marker);
    EXPECT_STREQ(line.c_str(), c.expected) << "[" << c.line << "]";
    EXPECT_EQ(line.size(), oldLength);
    // The whole removed tail must be NUL, not just its first byte: "word   ;; a comment" has 19
    // characters, so indexes 4 to 18 are checked.
    for (std::size_t i = std::strlen(c.expected); i < oldLength; ++i) EXPECT_EQ(line[i], '\0');
  }
}

// The line is cut before it is split into tokens, so the closing quote is already gone when the
// tokenizer looks for it.
TEST(KitParseRemoveTrailingWhiteSpc, ACutInsideQuotesLeavesAnUnterminatedToken) {
  std::string line = "\"a ;; b\"";
  KitParseRemoveTrailingWhiteSpc(nullptr, line.data(), ";;");
  char* cursor = line.data();
  char token[1001];
  EXPECT_EQ(KitParseGetNextToken(nullptr, token, sizeof token, &cursor), KIT_TOKEN_UNTERMINATED);
}

// The pointers themselves are compared, not the texts. A given set replaces the default one
// instead of adding to it: with "." as the set, "..  x" stops at the first blank, offset 2.
TEST(KitParsePointPastWhiteSpace, SkipsTheWhiteSpaceOfItsSet) {
  const char* empty = "";
  EXPECT_EQ(KitParsePointPastWhiteSpace(nullptr, empty), empty);
  const char* text = " \t\r\nx y";
  EXPECT_EQ(KitParsePointPastWhiteSpace(nullptr, text), text + 4);
  const KitParseOptions dots{".", nullptr, 0};
  const char* dotted = "..  x";
  EXPECT_EQ(KitParsePointPastWhiteSpace(&dots, dotted), dotted + 2);
}

// The sets are looked up by character value: every one from 1 to 255, those above 127 too.
TEST(KitParseOptions, EveryCharacterValueCanBeInASet) {
  for (int value = 1; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const std::string set(1, c);
    // The neighbour must differ from the tested character, or the skip would run on through it.
    const std::string other(1, value == 'x' ? 'y' : 'x');
    // strchr would also find the terminating NUL, which is one more reason for the loop to start
    // at 1.
    const bool white = std::strchr(" \t\n\r", c) != nullptr;
    std::string line = set + other + set;
    EXPECT_EQ(KitParsePointPastWhiteSpace(nullptr, line.c_str()) - line.c_str(), white ? 1 : 0)
        << value;
    const KitParseOptions asWhite{set.c_str(), nullptr, 0};
    EXPECT_EQ(KitParsePointPastWhiteSpace(&asWhite, line.c_str()) - line.c_str(), 1) << value;
    KitParseRemoveTrailingWhiteSpc(&asWhite, line.data(), nullptr);
    // The cut leaves the string's size at 3, so the comparison goes through c_str(), which stops
    // at the new NUL. The leading character must survive.
    EXPECT_EQ(line.c_str(), set + other) << value;

    const KitParseOptions asSingle{" ", set.c_str(), 0};
    std::string tokens = other + set + other;
    char* cursor = tokens.data();
    char token[8];
    EXPECT_EQ(KitParseGetNextToken(&asSingle, token, sizeof token, &cursor), KIT_TOKEN_PLAIN);
    EXPECT_EQ(token, other) << value;
    // A blank is in both sets here and counts as white space. The first call has consumed it, so
    // the second returns the last character as a plain token.
    EXPECT_EQ(KitParseGetNextToken(&asSingle, token, sizeof token, &cursor),
              value == ' ' ? KIT_TOKEN_PLAIN : KIT_TOKEN_SINGLE)
        << value;
  }
}

// The C routine reads a line up to its NUL, the C++ form a view up to its size: the same
// reader behind both gives the same tokens, results and moves. The view is followed by
// characters that would change the result if it read past its end.
TEST(KitParseGetNextToken, ReadsAsTheViewFormReads) {
  const char* const lines[] = {"",
                               "  ",
                               "abc",
                               " abc  def ",
                               "\"ab\" c",
                               "'a\"b' x",
                               "\"ab\"c",
                               "\"abc",
                               "\"\"",
                               "a\\tb \"a\\tb\" '\\q'",
                               "\"x\\",
                               "name=value",
                               "\"x\",y",
                               "a,=b",
                               "ab\"cd ef",
                               "abcdefgh ab",
                               "\"abcdefgh\" ab"};
  const KitParseOptions* const records[] = {nullptr, &kEscapes, &kSingles};
  for (const KitParseOptions* opts : records) {
    // Spells out for the C++ form what a null record or a null field means to the C routine.
    // `sets` keeps a pointer to `classes`, which must therefore outlive it.
    const kit::CharClasses classes(
        opts != nullptr ? opts->WhiteSpace : " \t\n\r",
        opts != nullptr && opts->SingleCharTokens != nullptr ? opts->SingleCharTokens : "");
    const kit::ParseSets sets{&classes, opts != nullptr ? opts->EscapeChar : '\0'};
    for (const char* text : lines) {
      // Size 4 holds three characters, so "abc" fits and "abcdefgh" takes the too-long path; 1001
      // has room for every line.
      for (const int32_t size : {4, 1001}) {
        std::string line(text);
        char* cursor = line.data();
        const std::string padded = line + "x\"'=";
        // The view ends where the line ends, although `padded` goes on. It points into `padded`,
        // which has to live as long as the view.
        const std::string_view view(padded.data(), line.size());
        std::size_t pos = 0;
        // Four rounds go beyond the last token of the shorter lines and repeat failed calls, so
        // the behaviour at the end and after an error is compared too.
        for (int round = 0; round < 4; ++round) {
          char cToken[1001];
          char viewToken[1001];
          std::size_t length = 0;
          const int32_t got = KitParseGetNextToken(opts, cToken, size, &cursor);
          const kit::Token viewGot =
              kit::NextToken(sets, view, pos, {viewToken, static_cast<std::size_t>(size)}, length);
          // The numeric values are compared, so the enumerators of kit::Token must keep the
          // numbers of the KIT_TOKEN codes.
          ASSERT_EQ(got, static_cast<int32_t>(viewGot)) << text << " " << size;
          EXPECT_STREQ(cToken, viewToken) << text << " " << size;
          EXPECT_EQ(std::strlen(viewToken), length) << text;
          EXPECT_EQ(static_cast<std::size_t>(cursor - line.data()), pos) << text << " " << size;
        }
      }
    }
  }
}

}  // namespace

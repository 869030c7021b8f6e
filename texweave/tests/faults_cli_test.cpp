// SPDX-License-Identifier: MIT
// Hostile input and an exhausted machine: texweave ends with its message and exit code, never
// crashes or hangs, and loses no byte of a line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "texweave_run.hpp"

namespace texweave_test {
namespace {

const char kAtoB[] = "$DefineTextChange \"a\" \"b\"\n";

// Runs ch in out with every heap request of `size` bytes failing from outside, first letting
// none of them through, then one, two ... (up to `tries`), and returns the first run that
// ended with 249: the requests of that size before the change list's are someone else's.
std::optional<Outcome> FirstListFailure(Texweave& tw, const std::string& changes,
                                        const std::string& input, int size, int tries) {
  for (int skip = 0; skip < tries; ++skip) {
    tw.dir().Write("ch", changes);
    tw.dir().Write("in", input);
    const Outcome o =
        tw.RunArgs({"ch", "in", "out"}, {{"LD_PRELOAD", KITTEST_FAULTS},
                                         {"KITTEST_FAIL_SIZE", std::to_string(size)},
                                         {"KITTEST_FAIL_SKIP", std::to_string(skip)}});
    if (o.code == 249) return o;
  }
  return std::nullopt;
}

TEST(Faults, ACountedAllocationFailedFromOutsideEndsWith249) {
  if (!kittest::PreloadWorks()) GTEST_SKIP() << "the fault library cannot be preloaded here";
  // The second entry's From text takes the program's only request of 778 bytes that is
  // counted; the requests of that size before it are copies of the line.
  const std::string from(777, 'F');
  Texweave tw;
  const std::optional<Outcome> o = FirstListFailure(
      tw, std::string(kAtoB) + "$DefineTextChange \"" + from + "\" \"x\"\n", "a\n", 778, 6);
  ASSERT_TRUE(o);
  // Entry, From and To of the first definition, the entry of the second, then its From.
  EXPECT_EQ(o->err, "ERROR: malloc() #5 failed trying to allocate 778 bytes of memory.\a\n");
  EXPECT_EQ(o->out, "");
  EXPECT_FALSE(o->file);
}

TEST(Faults, TheIndexOfTheChangeListFailingToGrowEndsWith249) {
  if (!kittest::PreloadWorks()) GTEST_SKIP() << "the fault library cannot be preloaded here";
  // The ninth entry doubles the index from 16 to 32 slots: one request of 256 bytes, after
  // the ninth entry's three counted requests (#25 to #27). The index is not counted itself,
  // so the message names #28, the number the next counted request would have had.
  std::string changes;
  for (int i = 0; i < 9; ++i) changes += "$DefineTextChange /f" + std::to_string(i) + "/ /t/\n";
  Texweave tw;
  const std::optional<Outcome> o = FirstListFailure(tw, changes, "f1\n", 256, 8);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->err, "ERROR: malloc() #28 failed trying to allocate 256 bytes of memory.\a\n");
  EXPECT_EQ(o->out, "");
  EXPECT_FALSE(o->file);
}

TEST(Faults, ADirectoryAsTheInputFileIsAReadError) {
  Texweave tw;
  tw.dir().Write("ch", kAtoB);
  const Outcome o = tw.RunArgs({"ch", ".", "out"});
  EXPECT_EQ(o.code, 248);
  EXPECT_EQ(o.err, "ERROR: Read error on the input file \".\"\a\a\n\n");
}

TEST(Faults, EveryByteValueAndCrlfLineEndsPassThrough) {
  std::string line;
  for (int b = 0; b < 256; ++b) {
    if (b != '\n') line += static_cast<char>(b);
  }
  line += "end";
  Texweave tw;
  const Outcome o = tw.Run(kAtoB, line + "\r\n" + line + "\r\n");
  EXPECT_EQ(o.code, 0);
  std::string expected = line;
  expected[static_cast<std::size_t>('a') - 1] = 'b';  // the one 'a' among the byte values
  ASSERT_TRUE(o.file);
  EXPECT_EQ(*o.file, expected + "\n" + expected + "\n");
}

TEST(Faults, AVeryLongLineIsChangedAndWrittenWholeOnce) {
  // Sixteen megabytes of "a" on one line, every one of them changed; under valgrind a
  // megabyte shows the same.
  const std::size_t length =
      kittest::UnderValgrind() ? std::size_t{1} << 20 : std::size_t{16} << 20;
  Texweave tw;
  const Outcome o = tw.Run(kAtoB, std::string(length, 'a') + "\n");
  EXPECT_EQ(o.code, 0);
  ASSERT_TRUE(o.file);
  ASSERT_EQ(o.file->size(), length + 1);
  EXPECT_TRUE(*o.file == std::string(length, 'b') + "\n");
  EXPECT_EQ(o.err, Totals(kittest::UnderValgrind() ? "1,048,576" : "16,777,216", "1", "1"));
}

TEST(Faults, ALineTooLongToHoldEndsWith255) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  if (kittest::UnderValgrind())
    GTEST_SKIP() << "valgrind needs more address space than the limit leaves";
  // A line of 24 MiB on 16 MiB of address space.
  Texweave tw;
  tw.dir().Write("ch", kAtoB);
  tw.dir().Write("in", "a\n" + std::string(std::size_t{24} << 20, 'a') + "\n");
  const Outcome o = tw.RunWithAddressLimit(16u << 20);
  EXPECT_EQ(o.code, 255);
  EXPECT_EQ(o.signal, 0);
  EXPECT_EQ(o.err, "ERROR: Not enough memory to go on\a\a\n\n");
#endif
}

TEST(Faults, AHundredThousandDefinitionsAndRepeatedRedefinitions) {
  std::string changes;
  for (int i = 0; i < 100000; ++i) {
    const std::string n = std::to_string(i);
    changes += "$DefineTextChange \"[w" + n + "]\" \"v" + n + "\"\n";
  }
  for (int i = 0; i < 100000; ++i) {
    changes += "$DefineTextChange \"x\" \"y" + std::to_string(i) + "\"\n";
  }
  Texweave tw;
  const Outcome o = tw.Run(changes, "x [w99999] [w0]\n");
  EXPECT_EQ(o.code, 0);
  ASSERT_TRUE(o.file);
  EXPECT_EQ(*o.file, "y99999 v99999 v0\n");
  EXPECT_EQ(o.out,
            "CHANGES\n~~~~~~~\n\t   1 x \"[w0]\"\n\t   1 x \"[w99999]\"\n\t   1 x \"x\"\n\n");
}

}  // namespace
}  // namespace texweave_test

// SPDX-License-Identifier: MIT
#include "engine/first_look.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace texweave {
namespace {

// Every form that the processor has computes what the portable form does, by two bytes and by
// three (with the set of bytes or without), for every length of text, every start of a look and
// every tail of a block, with tables of few marks and of many, texts of one byte for the last byte
// or none, and with stale bytes behind the text that a look with room may read.
TEST(FirstLook, EveryFormAgreesWithThePortableOne) {
  const FirstLook& portable = Look(LookForm::kPortable);
  std::mt19937 random(99);
  std::uniform_int_distribution<unsigned> byte(0, 255);
  for (const LookForm form : LookForms()) {
    const FirstLook& look = Look(form);
    EXPECT_EQ(look.form, form);
    for (int round = 0; round < 40 && !HasFailure(); ++round) {
      // Few marks let few positions through; many, most of them.
      const unsigned keep = round % 2 == 0 ? 0x11U : 0xffU;
      GroupTables tables{};
      for (auto& table : tables.bits) {
        for (unsigned char& bits : table) bits = static_cast<unsigned char>(byte(random) & keep);
      }
      for (bool& alone : tables.oneByte) alone = (byte(random) & keep & 1) != 0;
      tables.byteSet = round % 4 < 2;
      MakeByteTables(tables);
      for (std::size_t n = 1; n <= 200 && !HasFailure(); ++n) {
        std::vector<unsigned char> text(n + kLookRoom);
        for (unsigned char& c : text) c = static_cast<unsigned char>(byte(random));
        for (std::size_t base = 0; base < n; base += kLookPositions) {
          const std::uint64_t want = portable.passing(tables, text.data(), base, n);
          EXPECT_EQ(look.passing(tables, text.data(), base, n), want)
              << LookName(form) << " n " << n << " base " << base;
          EXPECT_EQ(look.passingWithRoom(tables, text.data(), base, n), want)
              << LookName(form) << " with room, n " << n << " base " << base;
          const std::uint64_t want3 = portable.passing3(tables, text.data(), base, n);
          EXPECT_EQ(look.passing3(tables, text.data(), base, n), want3)
              << LookName(form) << " by three, n " << n << " base " << base;
          EXPECT_EQ(look.passing3WithRoom(tables, text.data(), base, n), want3)
              << LookName(form) << " by three with room, n " << n << " base " << base;
        }
      }
    }
  }
}

TEST(FirstLook, TheFormInUseCanBeChosenAmongThoseThere) {
  const std::vector<LookForm> forms = LookForms();
  ASSERT_FALSE(forms.empty());
  EXPECT_EQ(forms.front(), LookForm::kPortable);
  const LookForm widest = ChosenLook().form;
  EXPECT_EQ(widest, forms.back());
  for (const LookForm form : forms) {
    EXPECT_TRUE(ChooseLook(form));
    EXPECT_EQ(ChosenLook().form, form);
  }
  for (const LookForm form : {LookForm::kPortable, LookForm::kBy16, LookForm::kBy32}) {
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) {
      EXPECT_FALSE(ChooseLook(form));
    }
  }
  EXPECT_EQ(ChosenLook().form, forms.back());
  ChooseLook(widest);
}

}  // namespace
}  // namespace texweave

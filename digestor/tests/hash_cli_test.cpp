// SPDX-License-Identifier: MIT
// Hash texts agree with a computation from the build settings and zlib's crc32, in both
// modes, for every state of the variant variable.
#include <gtest/gtest.h>

#include <set>

#include "digestor_reference.hpp"
#include "scratch_dir.hpp"

namespace digestor_test {
namespace {

const std::vector<std::string> kPasswords = {
    "", "a", "secret", "SECRET", "Pass Word 42", "x|00000000", "\xE9t\xE9", std::string(190, 'z')};

// Unset, empty, and two values.
const std::vector<std::optional<std::string>> kVariants = {std::nullopt, "", "site-7",
                                                           std::string(189, 'v')};

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

TEST(DigestorHash, SinglePasswordAgreesWithReference) {
  for (const auto& variant : kVariants) {
    for (const auto& password : kPasswords) {
      const auto r = Digestor({password}, variant);
      EXPECT_EQ(r.exitCode, 100);
      EXPECT_EQ(r.out, Report(Upper(password), ReferenceHash(password, variant.value_or(""))))
          << "password \"" << password << "\", variant " << (variant ? *variant : "unset");
    }
  }
}

TEST(DigestorHash, TemplateModeAgreesWithSinglePassword) {
  kittest::ScratchDir dir;
  std::string list;
  for (const auto& password : kPasswords) {
    if (!password.empty() && password.find(' ') == std::string::npos) list += password + "\n";
  }
  list += "\"Pass Word 42\" '' \n";
  const std::string file = dir.Write("list", list);
  for (const auto& variant : kVariants) {
    std::string expected;
    for (const auto& password : kPasswords) {
      if (!password.empty() && password.find(' ') == std::string::npos)
        expected += ReferenceHash(password, variant.value_or("")) + "\n";
    }
    expected += ReferenceHash("Pass Word 42", variant.value_or("")) + "\n";
    const auto r = Digestor({"@" + file, "$P1#"}, variant);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, expected) << (variant ? *variant : "unset");
  }
}

TEST(DigestorHash, CaseOfLettersDoesNotMatterButVariantAndTextDo) {
  EXPECT_EQ(Digestor({"mIxEd"}).out, Digestor({"MIXED"}).out);
  // Unset and empty agree; any other variant text, or another password, gives other hashes.
  std::set<std::string> hashes;
  for (const auto& variant : kVariants) hashes.insert(Digestor({"mixed"}, variant).out);
  EXPECT_EQ(hashes.size(), kVariants.size() - 1);
  EXPECT_EQ(Digestor({"mixed"}).out, Digestor({"mixed"}, "").out);
}

TEST(DigestorHash, HashTextKeepsLeadingZeros) {
  // Search for a password whose hash begins with a zero digit; one in sixteen does.
  for (int i = 0; i < 200; ++i) {
    const std::string password = std::to_string(i) + "p";
    const std::string hash = ReferenceHash(password);
    if (hash[0] != '0') continue;
    EXPECT_EQ(Digestor({password}).out, Report(Upper(password), hash));
    return;
  }
  FAIL() << "no hash with a leading zero found";
}

}  // namespace
}  // namespace digestor_test

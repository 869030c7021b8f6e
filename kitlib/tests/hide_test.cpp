// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kitlib.h"

namespace {

// Key 0, a negative key and the largest 32-bit signed value run through the same checks as
// ordinary keys.
TEST(KitHidePlainText, KeepsLengthAvoidsNulKeepsPrintablesAndRoundTrips) {
  std::string all;
  // Byte 0 is left out because it would end the text.
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string texts[] = {"", "a", "Password1", "\"quoted\\slash\"", std::string(1000, 'x'),
                               all};
  for (int key : {0, 1, 42, -7, 0x7FFFFFFF}) {
    for (const std::string& plain : texts) {
      std::string text = plain;
      KitHidePlainText(key, text.data());
      // A NUL made by the hiding would shorten the text here, so this check stops the test before
      // the bytes are compared.
      ASSERT_EQ(std::strlen(text.c_str()), plain.size()) << key;
      for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto p = static_cast<unsigned char>(plain[i]);
        const auto h = static_cast<unsigned char>(text[i]);
        // Both sides are truth values: a printable byte (32 to 126) must stay printable, and any
        // other must stay outside that range.
        EXPECT_EQ(p >= 32 && p <= 126, h >= 32 && h <= 126) << "byte " << int{p};
      }
      KitRevealHiddenText(key, text.data());
      EXPECT_EQ(text, plain) << key;
    }
  }
}

TEST(KitHidePlainText, DependsOnTheKeyAndHides) {
  std::string a = "correct horse battery staple";
  std::string b = a;
  KitHidePlainText(1, a.data());
  KitHidePlainText(2, b.data());
  EXPECT_NE(a, b);
  EXPECT_NE(a, "correct horse battery staple");
}

}  // namespace

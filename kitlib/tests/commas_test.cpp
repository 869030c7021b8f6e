// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/commas.hpp"
#include "kitlib.h"

namespace {

// Each pair runs through the C routine, the returning C++ form and the buffer form.
TEST(KitAddCommas, GroupsDigitsInThrees) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"7", "7"},
      {"12", "12"},
      {"123", "123"},
      {"1000", "1,000"},
      {"12345", "12,345"},
      {"123456", "123,456"},
      {"1234567", "1,234,567"},
      {"2147483647", "2,147,483,647"},
  };
  for (const auto& [source, expected] : cases) {
    char dest[32];
    // The fill leaves no NUL in the buffer, so the terminator that the comparison finds must come
    // from the call.
    std::memset(dest, 'X', sizeof dest);
    EXPECT_EQ(KitAddCommas(dest, source), dest);
    EXPECT_STREQ(dest, expected);
    EXPECT_EQ(kit::AddCommas(source), expected);

    // The core's buffer form writes the grouped digits and a NUL, and not one byte more.
    const std::size_t length = std::strlen(expected);
    // Seven digits take two commas: "1234567" must give 9, not counting the NUL.
    ASSERT_EQ(kit::GroupedLength(std::strlen(source)), length) << source;
    char exact[32];
    std::memset(exact, 'X', sizeof exact);
    EXPECT_EQ(kit::AddCommas(source, exact), length) << source;
    EXPECT_STREQ(exact, expected);
    // The NUL stands at `length`, so the byte after it must still be fill.
    EXPECT_EQ(exact[length + 1], 'X') << source;
  }
}

}  // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "kitlib.h"

namespace {

// Tests both checksums against known check values, then against a second implementation on random
// data: zlib for CRC-32, the bitwise Crc16Arc for CRC-16. The last test checks that results chain
// across calls and that reading stops at the count. The fixed seeds repeat the same inputs on
// every run.
TEST(KitUpdateCrc32, CheckValueAndZlibAgreement) {
  EXPECT_EQ(KitUpdateCrc32(0, "123456789", 9), 0xCBF43926U);
  EXPECT_EQ(KitUpdateCrc32(0, nullptr, 0), 0U);
  EXPECT_EQ(KitUpdateCrc32(0x12345678U, "", 0), 0x12345678U);
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(random() % 300, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    const auto start = static_cast<uint32_t>(random());
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    EXPECT_EQ(KitUpdateCrc32(start, bytes.data(), static_cast<uint32_t>(bytes.size())),
              crc32(start, data, static_cast<uInt>(bytes.size())));
  }
}

// A bit-at-a-time CRC-16/ARC, written from its definition, to check the table.
uint16_t Crc16Arc(uint16_t crc, const std::string& bytes) {
  // The cast keeps a negative char from being sign-extended, which would flip the high byte of the
  // register as well.
  for (char c : bytes) {
    crc = static_cast<uint16_t>(crc ^ static_cast<unsigned char>(c));
    for (int i = 0; i < 8; ++i)
      crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

TEST(KitUpdateCrc16, CheckValueAndDefinition) {
  EXPECT_EQ(KitUpdateCrc16(0, "123456789", 9), 0xBB3D);
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 0 to 299, so empty input can occur too.
    std::string bytes(random() % 300, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    const auto start = static_cast<uint16_t>(random());
    EXPECT_EQ(KitUpdateCrc16(start, bytes.data(), static_cast<uint32_t>(bytes.size())),
              Crc16Arc(start, bytes));
  }
}

TEST(Checksums, ChainAndReadExactlyTheCount) {
  const char* text = "HELLO|WORLD";
  // Five bytes and then six must give the same result as all eleven at once.
  EXPECT_EQ(KitUpdateCrc32(KitUpdateCrc32(0, text, 5), text + 5, 6), KitUpdateCrc32(0, text, 11));
  EXPECT_EQ(KitUpdateCrc16(KitUpdateCrc16(9, text, 5), text + 5, 6), KitUpdateCrc16(9, text, 11));
  // The strings differ from the fourth byte on, so equal results show that bytes past the count
  // have no influence.
  EXPECT_EQ(KitUpdateCrc32(1, "ABCxyz", 3), KitUpdateCrc32(1, "ABCdef", 3));
  EXPECT_EQ(KitUpdateCrc16(1, "ABCxyz", 3), KitUpdateCrc16(1, "ABCdef", 3));
}

}  // namespace

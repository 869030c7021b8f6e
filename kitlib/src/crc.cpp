// SPDX-License-Identifier: MIT
#include "kit/crc.hpp"

#include <array>

namespace kit {
namespace {

// The byte-at-a-time table of a reflected CRC with the given (reflected) polynomial.
template <typename T>
constexpr std::array<T, 256> ReflectedTable(T polynomial) {
  std::array<T, 256> table{};
  for (unsigned n = 0; n < 256; ++n) {
    T crc = static_cast<T>(n);
    // Eight shifts, low bit first, carry the index through the polynomial; in the 16-bit table,
    // index 1 ends as 0xC0C1.
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<T>((crc & 1U) != 0 ? (crc >> 1) ^ polynomial : crc >> 1);
    }
    table[n] = crc;
  }
  return table;
}

constexpr auto kCrc32Table = ReflectedTable<std::uint32_t>(0xEDB88320U);
constexpr auto kCrc16Table = ReflectedTable<std::uint16_t>(0xA001U);

}  // namespace

std::uint32_t Crc32(std::uint32_t previous, std::span<const unsigned char> bytes) {
  // This inversion undoes the one at the return, so a finished result can be passed back in to
  // continue, and no bytes give back the previous value.
  std::uint32_t crc = ~previous;
  for (unsigned char b : bytes) crc = kCrc32Table[(crc ^ b) & 0xFFU] ^ (crc >> 8);
  return ~crc;
}

std::uint16_t Crc16(std::uint16_t previous, std::span<const unsigned char> bytes) {
  // Without inversions the register itself is the result, so it chains directly.
  std::uint16_t crc = previous;
  for (unsigned char b : bytes) {
    crc = static_cast<std::uint16_t>(kCrc16Table[(crc ^ b) & 0xFFU] ^ (crc >> 8));
  }
  return crc;
}

}  // namespace kit

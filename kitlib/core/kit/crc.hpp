// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <span>

namespace kit {

// CRC-32/ISO-HDLC in zlib's chaining form.
std::uint32_t Crc32(std::uint32_t previous, std::span<const unsigned char> bytes);
// CRC-16/ARC, the previous value as the initial value, no final xor.
std::uint16_t Crc16(std::uint16_t previous, std::span<const unsigned char> bytes);

}  // namespace kit

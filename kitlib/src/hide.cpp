// SPDX-License-Identifier: MIT
#include "kit/hide.hpp"

#include <cstdint>

namespace kit {
namespace {

// Bytes 32 to 126 form the printable class; the other class holds 1 to 31, then 127 to 255.
constexpr unsigned kPrintable = 95;
constexpr unsigned kOther = 160;

unsigned OtherIndex(unsigned c) { return c < 32 ? c - 1 : c - 127 + 31; }
unsigned OtherByte(unsigned index) { return index < 31 ? index + 1 : index - 31 + 127; }

// Moves every byte `direction` times its keystream offset within its class.
void Transform(int key, std::span<char> text, bool reveal) {
  auto s = static_cast<std::uint32_t>(key);
  for (char& ch : text) {
    s = s * 1103515245U + 12345U;
    const unsigned d = s >> 16;
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0) continue;
    unsigned out;
    if (c >= 32 && c <= 126) {
      const unsigned shift = d % kPrintable;
      out = 32 + (c - 32 + (reveal ? kPrintable - shift : shift)) % kPrintable;
    } else {
      const unsigned shift = d % kOther;
      out = OtherByte((OtherIndex(c) + (reveal ? kOther - shift : shift)) % kOther);
    }
    ch = static_cast<char>(static_cast<unsigned char>(out));
  }
}

}  // namespace

void Hide(int key, std::span<char> text) { Transform(key, text, false); }
void Reveal(int key, std::span<char> text) { Transform(key, text, true); }

}  // namespace kit

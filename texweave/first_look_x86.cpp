// SPDX-License-Identifier: MIT
// The x86 form of the first look, sixteen positions at a time, and the white-space skip
// sixteen bytes at a time; this file alone is compiled for processors with SSSE3. It uses no
// inline function of the standard library, whose one copy in the program could then be taken
// from this file.
#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "first_look.hpp"

namespace texweave {
namespace {

constexpr std::size_t kWidth = 16;

struct Tables {
  __m128i bits[4];
};

Tables LoadTables(const GroupTables& groups) {
  Tables tables;
  for (std::size_t k = 0; k < 4; ++k) {
    tables.bits[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(groups.bits[k]));
  }
  return tables;
}

// The groups whose marks both halves of each byte of `bytes` carry in `low` and `high`.
__m128i Groups(__m128i bytes, __m128i low, __m128i high) {
  const __m128i halves = _mm_set1_epi8(0x0f);
  const __m128i byLow = _mm_shuffle_epi8(low, _mm_and_si128(bytes, halves));
  const __m128i byHigh = _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(bytes, 4), halves));
  return _mm_and_si128(byLow, byHigh);
}

// A bit for each of the sixteen positions from `at` whose byte and the next pass the tables;
// reads seventeen bytes.
std::uint64_t Block(const unsigned char* at, const Tables& tables) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
  const __m128i both = _mm_and_si128(Groups(first, tables.bits[0], tables.bits[1]),
                                     Groups(second, tables.bits[2], tables.bits[3]));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(both, _mm_setzero_si128()))) ^
         0xffffU;
}

std::uint64_t Passing(const GroupTables& groups, const unsigned char* p, std::size_t base,
                      std::size_t n) {
  if (n <= kWidth) return Look(LookForm::kPortable).passing(groups, p, base, n);
  const Tables tables = LoadTables(groups);
  std::uint64_t passing = 0;
  for (std::size_t step = 0; step < kLookPositions; step += kWidth) {
    const std::size_t at = base + step;
    if (at + 1 >= n) break;
    std::uint64_t bits = 0;
    if (at + kWidth < n) {
      bits = Block(p + at, tables);
    } else {
      // The block that ends with the last byte but one, less the positions before `at`.
      const std::size_t last = n - 1 - kWidth;
      bits = Block(p + last, tables) >> (at - last);
    }
    passing |= bits << step;
  }
  return passing;
}

// Passing over the bytes behind the text as well; the positions from the last byte on are
// dropped.
std::uint64_t PassingWithRoom(const GroupTables& groups, const unsigned char* p, std::size_t base,
                              std::size_t n) {
  const Tables tables = LoadTables(groups);
  std::uint64_t passing = Block(p + base, tables);
  for (std::size_t step = kWidth; step < kLookPositions && base + step + 1 < n; step += kWidth) {
    passing |= Block(p + base + step, tables) << step;
  }
  const std::size_t before = n - 1 - base;  // the positions before the last byte
  if (before < kLookPositions) passing &= (std::uint64_t{1} << before) - 1;
  return passing;
}

// Sixteen bytes at a time: the white space that indents a line is often longer than the
// branch on each of its bytes would guess.
std::size_t FirstNotWhite(const char* p) {
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i ret = _mm_set1_epi8('\r');
  for (std::size_t first = 0;; first += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + first));
    const __m128i white =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab)),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, newline), _mm_cmpeq_epi8(bytes, ret)));
    const auto other = static_cast<unsigned>(_mm_movemask_epi8(white)) ^ 0xffffU;
    if (other != 0) return first + static_cast<std::size_t>(__builtin_ctz(other));
  }
}

constexpr FirstLook kBy16 = {LookForm::kBy16, Passing, PassingWithRoom, FirstNotWhite};

}  // namespace

const FirstLook& LookBy16() { return kBy16; }

}  // namespace texweave

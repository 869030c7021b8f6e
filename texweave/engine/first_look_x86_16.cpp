// SPDX-License-Identifier: MIT
// The x86 first look by sixteen bytes; compiled for processors with SSSE3.
#include <tmmintrin.h>

#include "first_look_x86.hpp"

namespace texweave {
namespace x86 {
namespace {

struct By16 {
  static constexpr LookForm kForm = LookForm::kBy16;
  static constexpr std::size_t kWidth = 16;
  struct Tables {
    __m128i bits[8];
  };

  static Tables Load(const GroupTables& groups) {
    Tables tables;
    for (std::size_t k = 0; k < 8; ++k) {
      // The aligned load relies on the alignas(16) of `bits`, whose rows of sixteen bytes keep
      // each table on such a boundary.
      tables.bits[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(groups.bits[k]));
    }
    return tables;
  }

  // The groups whose marks both halves of each byte of `bytes` carry in `low` and `high`.
  static __m128i Groups(__m128i bytes, __m128i low, __m128i high) {
    const __m128i halves = _mm_set1_epi8(0x0f);
    // The mask is needed because the shuffle gives zero for an index byte with its top bit set,
    // which would lose every byte from 128 up.
    const __m128i byLow = _mm_shuffle_epi8(low, _mm_and_si128(bytes, halves));
    // The shift works on sixteen-bit lanes, so bits of the neighbouring byte slide in and must be
    // masked off: the lane 0x7261 becomes 0x0726, whose low byte 0x26 leaves 6, the high half of
    // 0x61.
    const __m128i byHigh = _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(bytes, 4), halves));
    return _mm_and_si128(byLow, byHigh);
  }

  template <std::size_t kBytes, bool kSet>
  static std::uint64_t Passing(const unsigned char* at, const Tables& tables) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    __m128i both = _mm_and_si128(Groups(first, tables.bits[0], tables.bits[1]),
                                 Groups(second, tables.bits[2], tables.bits[3]));
    if constexpr (kBytes == 3) {
      const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2));
      both = _mm_and_si128(both, Groups(third, tables.bits[4], tables.bits[5]));
      // Joined after the three bytes are combined, so that a byte of the set passes whatever
      // follows it.
      if constexpr (kSet) both = _mm_or_si128(both, Groups(first, tables.bits[6], tables.bits[7]));
    }
    // The comparison marks the positions with no group left; the exclusive or flips those sixteen
    // bits and keeps the higher ones zero, as the caller shifts and merges the result.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(both, _mm_setzero_si128()))) ^
           0xffffU;
  }
};

}  // namespace
}  // namespace x86

const FirstLook& LookBy16() { return x86::kForm<x86::By16>; }

}  // namespace texweave

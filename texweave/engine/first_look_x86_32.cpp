// SPDX-License-Identifier: MIT
// The x86 first look by thirty-two bytes; compiled for processors with AVX2.
#include <immintrin.h>

#include "first_look_x86.hpp"

namespace texweave {
namespace x86 {
namespace {

struct By32 {
  static constexpr LookForm kForm = LookForm::kBy32;
  static constexpr std::size_t kWidth = 32;
  struct Tables {
    __m256i bits[8];
  };

  // The sixteen-byte tables, each in both halves of a register.
  static Tables Load(const GroupTables& groups) {
    Tables tables;
    for (std::size_t k = 0; k < 8; ++k) {
      tables.bits[k] = _mm256_broadcastsi128_si256(
          _mm_load_si128(reinterpret_cast<const __m128i*>(groups.bits[k])));
    }
    return tables;
  }

  // The groups whose marks both halves of each byte of `bytes` carry in `low` and `high`.
  static __m256i Groups(__m256i bytes, __m256i low, __m256i high) {
    const __m256i halves = _mm256_set1_epi8(0x0f);
    const __m256i byLow = _mm256_shuffle_epi8(low, _mm256_and_si256(bytes, halves));
    const __m256i byHigh =
        _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), halves));
    return _mm256_and_si256(byLow, byHigh);
  }

  template <std::size_t kBytes, bool kSet>
  static std::uint64_t Passing(const unsigned char* at, const Tables& tables) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    __m256i both = _mm256_and_si256(Groups(first, tables.bits[0], tables.bits[1]),
                                    Groups(second, tables.bits[2], tables.bits[3]));
    if constexpr (kBytes == 3) {
      const __m256i third = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2));
      both = _mm256_and_si256(both, Groups(third, tables.bits[4], tables.bits[5]));
      if constexpr (kSet)
        both = _mm256_or_si256(both, Groups(first, tables.bits[6], tables.bits[7]));
    }
    const auto zero = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(both, _mm256_setzero_si256())));
    return static_cast<std::uint32_t>(~zero);
  }
};

}  // namespace
}  // namespace x86

const FirstLook& LookBy32() { return x86::kForm<x86::By32>; }

}  // namespace texweave

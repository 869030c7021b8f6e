// SPDX-License-Identifier: MIT
#pragma once
// White space as the parsing routines know it, kit::kDefaultWhiteSpace (space, tab, newline,
// carriage return): every test of white space in texweave is made from that one set, its
// bytes taken when the program is compiled.
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kit/parse.hpp"

namespace texweave {
namespace white_space {

// The bytes of the set, one by one, as constants.
template <std::size_t kAt>
inline constexpr char kByte = std::integral_constant<char, kit::kDefaultWhiteSpace[kAt]>::value;
using Bytes = std::make_index_sequence<kit::kDefaultWhiteSpace.size()>;

template <std::size_t... kAt>
inline bool IsOneOf(char c, std::index_sequence<kAt...>) {
  return ((c == kByte<kAt>) || ...);
}

#if defined(__SSE2__)
// The bytes of `block` that are white space, a mask byte of ones for each.
inline __m128i WhiteIn(__m128i, std::index_sequence<>) { return _mm_setzero_si128(); }
template <std::size_t kFirst, std::size_t... kRest>
inline __m128i WhiteIn(__m128i block, std::index_sequence<kFirst, kRest...>) {
  return _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(kByte<kFirst>)),
                      WhiteIn(block, std::index_sequence<kRest...>()));
}
#endif

}  // namespace white_space

inline bool IsWhite(char c) { return white_space::IsOneOf(c, white_space::Bytes()); }

// Whether `line` holds nothing but white space.
inline bool IsBlank(std::string_view line) {
  for (const char c : line) {
    if (!IsWhite(c)) return false;
  }
  return true;
}

// The place of the first byte at `p` that is not white space, byte by byte. REQUIRES: there
// is one.
inline std::size_t FirstNotWhiteByByte(const char* p) {
  std::size_t first = 0;
  while (IsWhite(p[first])) ++first;
  return first;
}

#if defined(__SSE2__)
// The same, sixteen bytes at a time: the white space that indents a line is often longer
// than the branch on each of its bytes would guess. REQUIRES: there is one, with 15 bytes
// readable behind it.
inline std::size_t FirstNotWhiteBy16(const char* p) {
  for (std::size_t first = 0;; first += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + first));
    const __m128i white = white_space::WhiteIn(block, white_space::Bytes());
    const auto other = static_cast<unsigned>(_mm_movemask_epi8(white)) ^ 0xffffU;
    if (other != 0) return first + static_cast<std::size_t>(__builtin_ctz(other));
  }
}
#endif

// The widest of the two that the processor has. REQUIRES: as FirstNotWhiteBy16.
inline std::size_t FirstNotWhite(const char* p) {
#if defined(__SSE2__)
  return FirstNotWhiteBy16(p);
#else
  return FirstNotWhiteByByte(p);
#endif
}

}  // namespace texweave

// SPDX-License-Identifier: MIT
#pragma once
// The x86 forms of the first look, one template over the width of the registers. Each width's
// file brings the register operations and is compiled for the processors that have them; only
// those files include this one. It uses no inline function of the standard library, nor of the
// program, whose one copy in the program could then be taken from a file compiled for a wider
// processor.
//
// A width's operations, as the struct `V` gives them:
//   V::kWidth                     the positions of a register
//   V::Tables V::Load(t)          the eight tables in registers
//   V::Passing<kBytes, kSet>(at, tables)
//                                 a bit for each of the kWidth positions from `at` whose first
//                                 kBytes bytes pass the tables, or with kSet whose byte is in
//                                 the set of tables 6 and 7; reads kWidth + kBytes - 1 bytes
#include <cstddef>
#include <cstdint>

#include "first_look.hpp"

namespace texweave::x86 {
namespace {

// The bits of the positions near the end that a register does not look at, where they are
// among the positions from `base`: the last byte, by its own rule, and for a look by three
// bytes the last but one, by its two bytes or the set of tables 6 and 7.
template <std::size_t kBytes>
inline std::uint64_t Tail(const GroupTables& groups, const unsigned char* p, std::size_t base,
                          std::size_t n) {
  std::uint64_t bits = 0;
  if (n - 1 - base < kLookPositions && groups.oneByte[p[n - 1]]) {
    bits |= std::uint64_t{1} << (n - 1 - base);
  }
  if constexpr (kBytes == 3) {
    if (n >= 2 && n - 2 >= base && n - 2 - base < kLookPositions) {
      const unsigned first = p[n - 2];
      const unsigned second = p[n - 1];
      if ((groups.bits[0][first & 15] & groups.bits[1][first >> 4] & groups.bits[2][second & 15] &
           groups.bits[3][second >> 4]) != 0 ||
          (groups.byteSet && (groups.bits[6][first & 15] & groups.bits[7][first >> 4]) != 0)) {
        bits |= std::uint64_t{1} << (n - 2 - base);
      }
    }
  }
  return bits;
}

// The positions of the n that have kBytes bytes from them, which a register looks at.
template <std::size_t kBytes>
constexpr std::size_t Whole(std::size_t n) {
  return n >= kBytes - 1 ? n - (kBytes - 1) : 0;
}

template <class V, std::size_t kBytes, bool kSet>
std::uint64_t Passing(const GroupTables& groups, const unsigned char* p, std::size_t base,
                      std::size_t n) {
  const std::size_t whole = Whole<kBytes>(n);
  if (whole < V::kWidth) {
    const FirstLook& portable = Look(LookForm::kPortable);
    return (kBytes == 2 ? portable.passing : portable.passing3)(groups, p, base, n);
  }
  const typename V::Tables tables = V::Load(groups);
  std::uint64_t passing = 0;
  for (std::size_t step = 0; step < kLookPositions; step += V::kWidth) {
    const std::size_t at = base + step;
    if (at >= whole) break;
    std::uint64_t bits = 0;
    if (at + V::kWidth <= whole) {
      bits = V::template Passing<kBytes, kSet>(p + at, tables);
    } else {
      // The block that ends with the last position looked at, less the positions before `at`.
      const std::size_t last = whole - V::kWidth;
      bits = V::template Passing<kBytes, kSet>(p + last, tables) >> (at - last);
    }
    passing |= bits << step;
  }
  return passing | Tail<kBytes>(groups, p, base, n);
}

// Passing over the bytes behind the text as well; the positions near the end that need them
// are dropped, and looked at by their own rules.
template <class V, std::size_t kBytes, bool kSet>
std::uint64_t PassingWithRoom(const GroupTables& groups, const unsigned char* p, std::size_t base,
                              std::size_t n) {
  const typename V::Tables tables = V::Load(groups);
  const std::size_t whole = Whole<kBytes>(n);
  std::uint64_t passing = 0;
  for (std::size_t step = 0; step < kLookPositions && base + step < whole; step += V::kWidth) {
    passing |= V::template Passing<kBytes, kSet>(p + base + step, tables) << step;
  }
  const std::size_t before = whole > base ? whole - base : 0;  // the positions looked at
  if (before < kLookPositions) passing &= (std::uint64_t{1} << before) - 1;
  return passing | Tail<kBytes>(groups, p, base, n);
}

// The looks by three bytes, with the set's test only where the set holds a byte.
template <class V>
std::uint64_t PassingBy3(const GroupTables& groups, const unsigned char* p, std::size_t base,
                         std::size_t n) {
  return groups.byteSet ? Passing<V, 3, true>(groups, p, base, n)
                        : Passing<V, 3, false>(groups, p, base, n);
}

template <class V>
std::uint64_t PassingBy3WithRoom(const GroupTables& groups, const unsigned char* p,
                                 std::size_t base, std::size_t n) {
  return groups.byteSet ? PassingWithRoom<V, 3, true>(groups, p, base, n)
                        : PassingWithRoom<V, 3, false>(groups, p, base, n);
}

template <class V>
constexpr FirstLook kForm = {V::kForm, Passing<V, 2, false>, PassingWithRoom<V, 2, false>,
                             PassingBy3<V>, PassingBy3WithRoom<V>};

}  // namespace
}  // namespace texweave::x86

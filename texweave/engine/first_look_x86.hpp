// SPDX-License-Identifier: MIT
#pragma once
// The x86 forms of the first look, one template over the width of the registers. Each width's
// file brings the register operations and is compiled for the processors that have them; only
// those files include this one. It uses no inline function of the standard library, nor of the
// program, whose one copy in the program could then be taken from a file compiled for a wider
// processor.
//
// A width's operations, as the struct `V` gives them:
//   V::kWidth                the positions of a register
//   V::Tables V::Load(t)     the four group tables in registers
//   V::Passing(at, tables)   a bit for each of the kWidth positions from `at` whose byte and
//                            the next pass the tables; reads kWidth + 1 bytes
#include <cstddef>
#include <cstdint>

#include "first_look.hpp"

namespace texweave::x86 {
namespace {

// The bit of the last byte, where it is among the positions from `base`.
inline std::uint64_t LastByte(const GroupTables& groups, const unsigned char* p, std::size_t base,
                              std::size_t n) {
  if (n - 1 - base < kLookPositions && groups.oneByte[p[n - 1]]) {
    return std::uint64_t{1} << (n - 1 - base);
  }
  return 0;
}

template <class V>
std::uint64_t Passing(const GroupTables& groups, const unsigned char* p, std::size_t base,
                      std::size_t n) {
  if (n <= V::kWidth) return Look(LookForm::kPortable).passing(groups, p, base, n);
  const typename V::Tables tables = V::Load(groups);
  std::uint64_t passing = 0;
  for (std::size_t step = 0; step < kLookPositions; step += V::kWidth) {
    const std::size_t at = base + step;
    if (at + 1 >= n) break;
    std::uint64_t bits = 0;
    if (at + V::kWidth < n) {
      bits = V::Passing(p + at, tables);
    } else {
      // The block that ends with the last byte but one, less the positions before `at`.
      const std::size_t last = n - 1 - V::kWidth;
      bits = V::Passing(p + last, tables) >> (at - last);
    }
    passing |= bits << step;
  }
  return passing | LastByte(groups, p, base, n);
}

// Passing over the bytes behind the text as well; the positions from the last byte on are
// dropped, and the last byte is looked at by its own rule.
template <class V>
std::uint64_t PassingWithRoom(const GroupTables& groups, const unsigned char* p, std::size_t base,
                              std::size_t n) {
  const typename V::Tables tables = V::Load(groups);
  std::uint64_t passing = V::Passing(p + base, tables);
  for (std::size_t step = V::kWidth; step < kLookPositions && base + step + 1 < n;
       step += V::kWidth) {
    passing |= V::Passing(p + base + step, tables) << step;
  }
  const std::size_t before = n - 1 - base;  // the positions before the last byte
  if (before < kLookPositions) passing &= (std::uint64_t{1} << before) - 1;
  return passing | LastByte(groups, p, base, n);
}

template <class V>
constexpr FirstLook kForm = {V::kForm, Passing<V>, PassingWithRoom<V>};

}  // namespace
}  // namespace texweave::x86

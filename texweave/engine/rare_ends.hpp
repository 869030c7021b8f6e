// SPDX-License-Identifier: MIT
#pragma once
// The look of a matcher with many texts whose last bytes are few and rare: in place of the
// start tables at every position, the first look (first_look.hpp) finds the bytes that end
// texts, each of them with a group of its own so that it lets through exactly those bytes,
// and every distinct length of the texts marks, back from such a byte, the one position where
// a text of that length would begin. Those positions, in ascending order, are what the
// matcher checks. It counts the texts' last bytes and lengths as they are added and removed,
// and chooses at the first scan after a change whether the path serves: every last byte rare
// by a fixed rank of bytes in text, and no more of them than the look has groups. Should the
// bytes turn out common in the lines, so that the positions to check come too close, it
// gives way to the start tables until the next change.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "first_look.hpp"
#include "thresholds.hpp"

namespace texweave {

class RareEnds {
 public:
  // Counts the last byte and the length of a text added or removed. REQUIRES: not empty.
  void Add(std::string_view text) { Count(text, 1); }
  void Remove(std::string_view text) { Count(text, ~std::uint32_t{0}); }
  void Clear();

  // Whether a scan takes this path; chosen at the first scan after a change.
  bool Serves() const {
    if (!decided_) Decide();
    return serving_;
  }
  // Whether `byte` is rare in text, by a fixed rank of the bytes.
  static bool Rare(unsigned char byte);

  // Calls check(i) for each position i of the n at `p` where a text may end at one of the
  // rare bytes, in ascending order, until one returns true; true then. `look` is the
  // `passing` or `passingWithRoom` of a first look. REQUIRES: Serves().
  template <class Check>
  bool Scan(const unsigned char* p, std::size_t n, FirstLook::Passing look, Check& check) const;

 private:
  // The most last bytes the path looks for: the groups of the first look, one for each.
  static constexpr std::size_t kMostEnds = 8;

  void Count(std::string_view text, std::uint32_t step);
  void Decide() const;
  // Counts what a scan of `bytes` checked, and gives way where the checks come too close.
  void Tally(std::size_t bytes, std::size_t checks) const;

  std::array<std::uint32_t, 256> lastBytes_{};   // live texts by their last byte
  std::vector<std::uint32_t> lengths_;           // live texts by their length
  std::array<std::uint32_t, 256> lastButOne_{};  // live texts by their last byte but one
  std::size_t rareEnds_ = 0;                     // rare bytes that live texts end in
  std::size_t commonEnds_ = 0;                   // other bytes that live texts end in
  mutable bool decided_ = true;                  // no change since the choice
  mutable bool serving_ = false;
  mutable GroupTables tables_{};
  mutable std::array<bool, 256> beforeEnds_{};   // the last bytes but one of live texts
  mutable std::vector<std::uint32_t> distinct_;  // the lengths of live texts, ascending
  mutable std::vector<std::uint64_t> starts_;    // a bit for each position of the line to check
  mutable std::uint64_t scanned_ = 0;            // bytes scanned since the choice
  mutable std::uint64_t checks_ = 0;             // positions checked since the choice
};

template <class Check>
bool RareEnds::Scan(const unsigned char* p, std::size_t n, FirstLook::Passing look,
                    Check& check) const {
  const std::size_t words = (n + 63) / 64;
  if (starts_.size() < words) starts_.resize(words);
  std::size_t lowest = words;
  std::size_t highest = 0;
  std::size_t checks = 0;
  for (std::size_t base = 0; base < n; base += kLookPositions) {
    for (std::uint64_t ends = look(tables_, p, base, n); ends != 0; ends &= ends - 1) {
      const std::size_t end = base + static_cast<std::size_t>(std::countr_zero(ends)) + 1;
      // Where no text of two bytes or more has the byte before as its last but one, only a
      // text of one byte can end here.
      if (end >= 2 && !beforeEnds_[p[end - 2]]) {
        if (distinct_.front() == 1) {
          starts_[(end - 1) / 64] |= std::uint64_t{1} << ((end - 1) % 64);
          lowest = (end - 1) / 64 < lowest ? (end - 1) / 64 : lowest;
          highest = (end - 1) / 64 > highest ? (end - 1) / 64 : highest;
          ++checks;
        }
        continue;
      }
      // Where a text of each length would begin, the shortest first, as far as the line goes.
      for (const std::uint32_t length : distinct_) {
        if (length > end) break;
        const std::size_t start = end - length;
        starts_[start / 64] |= std::uint64_t{1} << (start % 64);
        lowest = start / 64 < lowest ? start / 64 : lowest;
        highest = start / 64 > highest ? start / 64 : highest;
        ++checks;
      }
    }
  }
  Tally(n, checks);
  bool ended = false;
  for (std::size_t w = lowest; w <= highest && w < words; ++w) {
    std::uint64_t bits = starts_[w];
    starts_[w] = 0;
    for (; bits != 0 && !ended; bits &= bits - 1) {
      ended = check(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
  }
  return ended;
}

}  // namespace texweave

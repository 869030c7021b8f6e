// SPDX-License-Identifier: MIT
#pragma once
// The path of a matcher while its texts are few. The first look (first_look.hpp) lets through
// the positions whose first three bytes carry one group's mark in the group tables: each
// text's first three bytes mark the group of its first byte (one of eight), in a table by the
// low half and one by the high half of each byte; a text shorter than three bytes marks every
// half where it has no byte. At a position let through, the texts of its first byte are
// compared with it directly, each with its first eight bytes at once.
//
// The groups are given out when the texts are listed, all first bytes at once: a group lets
// through every three-byte string whose halves its tables mark, so first bytes whose texts
// differ (a text of one byte, which marks every half after its first byte, and a word) are
// kept apart where the groups allow. A byte that begins texts of one byte alone takes no group:
// the look lets it through by a set of such bytes, leaving the groups to the others.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "first_look.hpp"
#include "thresholds.hpp"
#include "trie.hpp"

namespace texweave {

class FewTexts {
 public:
  // Lists the live ones of `entries` for the walk, and gives their first bytes the groups and
  // the marks in the tables. REQUIRES: at most thresholds::kMostFewTexts of them.
  void List(const std::vector<Trie::Entry>& entries);
  // Forgets the list, as when the texts have become many.
  void Unlist();
  void Clear();

  // Calls found(start, id) for every occurrence of a listed text, by `look`, the `passing3`
  // or `passing3WithRoom` of a first look; true when a `found` that returns true ended it.
  template <class Found>
  void Scan(const unsigned char* p, std::size_t n, FirstLook::Passing look, Found& found) const;

 private:
  static constexpr std::size_t kGroups = 8;  // the bits of a byte of the group tables
  static_assert(thresholds::kMostFewTexts <= 255, "the list's places are bytes");

  struct Text {
    std::uint64_t prefix = 0;  // the first eight bytes, or fewer and zeros
    std::uint64_t mask = 0;    // ones over the bytes that the prefix holds
    const char* text = nullptr;
    std::uint32_t length = 0;
    std::uint32_t id = 0;
  };

  // The halves that tables 0 to 5 mark, a bit for each half: for one first byte's texts or
  // for a group's first bytes.
  using Halves = std::array<std::uint16_t, 6>;
  // Marks the tables for the listed texts, sharing their first bytes among the groups anew
  // where they are not those of the last sharing.
  void Group();
  // Shares the first bytes `firsts`, whose texts mark `own`, among the groups (groupOf_).
  void Share(std::span<const unsigned char> firsts, std::span<const Halves> own);
  // Calls `found` for the texts that begin at `i`; true when it ends the scan.
  template <class Found>
  bool Walk(const unsigned char* p, std::size_t i, std::size_t n, Found& found) const;

  // What the tables hold: each group's halves, the bytes of the look's set, and the bytes
  // that texts of one byte are.
  struct Marks {
    std::array<Halves, kGroups> halves{};
    std::array<std::uint64_t, 4> singles{};
    std::array<std::uint64_t, 4> oneByte{};
    bool operator==(const Marks&) const = default;
  };

  GroupTables groups_{};
  Marks marked_;
  std::array<unsigned char, 256> groupOf_{};  // by first byte, at the last sharing: group + 1
  std::size_t grouped_ = 0;                   // the first bytes of the last sharing
  // The listed texts by their first byte, those of byte b at [at_[b], at_[b + 1]), each
  // byte's shortest first, as the trie would report them.
  std::vector<Text> texts_;
  std::array<std::uint8_t, 257> at_{};
};

template <class Found>
inline bool FewTexts::Walk(const unsigned char* p, std::size_t i, std::size_t n,
                           Found& found) const {
  const std::size_t left = n - i;
  std::uint64_t word = 0;
  if (n >= sizeof word) {
    // The eight bytes from `i`, or, near the end, the last eight moved down to start there.
    const std::size_t at = std::min(i, n - sizeof word);
    std::memcpy(&word, p + at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    word >>= 8 * (i - at);
  } else {
    for (std::size_t k = 0; k < left; ++k) word |= std::uint64_t{p[i + k]} << (8 * k);
  }
  for (std::size_t k = at_[p[i]], last = at_[p[i] + 1]; k < last; ++k) {
    const Text& text = texts_[k];
    if (((word ^ text.prefix) & text.mask) != 0 || text.length > left) continue;
    bool same = true;
    for (std::size_t b = sizeof word; same && b < text.length; ++b) {
      same = p[i + b] == static_cast<unsigned char>(text.text[b]);
    }
    if (!same) continue;
    if constexpr (std::is_same_v<decltype(found(i, text.id)), bool>) {
      if (found(i, text.id)) return true;
    } else {
      found(i, text.id);
    }
  }
  return false;
}

template <class Found>
inline void FewTexts::Scan(const unsigned char* p, std::size_t n, FirstLook::Passing look,
                           Found& found) const {
  for (std::size_t base = 0; base < n; base += kLookPositions) {
    std::uint64_t passing = look(groups_, p, base, n);
    for (; passing != 0; passing &= passing - 1) {
      const std::size_t i = base + static_cast<std::size_t>(std::countr_zero(passing));
      if (Walk(p, i, n, found)) return;
    }
  }
}

}  // namespace texweave

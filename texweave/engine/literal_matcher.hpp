// SPDX-License-Identifier: MIT
#pragma once
// Finds every occurrence of every text of a set in one pass over a line, at a cost that does
// not grow with the number of texts. The paths of a scan, by the texts that are live:
//
// | texts          | look at every position                  | at a position let through     |
// |----------------|-----------------------------------------|-------------------------------|
// | up to 32       | the group tables by the first three     | the texts of its first byte,  |
// | (FewTexts)     | bytes, and a set of the bytes of texts  | each compared directly, eight |
// |                | of one byte (first_look.hpp), 64        | bytes at once                 |
// |                | positions a call, 32 or 16 at a time    |                               |
// |                | where the processor can, else one by one|                               |
// | more, by their | StartTables, four positions a step:     | Trie walk                     |
// | lengths:       |                                         |                               |
// |   all 1-3      | a table by the first two bytes: 1 read  | from the root                 |
// |   all 4-7      | a hash of the first four: 1 read        | from the node four bytes down |
// |   all 8 on     | a hash of the first eight: 1 read       | from the node four bytes down |
// |   4-7 and 8 on | a hash of the first four of all: 1 read | the table of the position's   |
// |                |                                         | length, then as above         |
// |   1-3 and more | the first two bytes and one hash as     | the check as above where both |
// |                | above: 2 reads                          | 4-7 and 8 on, then the root   |
//
// Most positions begin nothing and cost their look alone: with few texts, six look-ups in
// tables of sixteen, made for 32 or 16 positions at once where the processor can; with many,
// one or two reads of a bit table, independent of each other.
//
// A text is added in place, in time linear in its length; a removed text stops reporting at
// once and gives its nodes back at the next compaction, which comes once the removed texts
// outnumber the live ones, so that adding and removing stay linear over a whole run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "few_texts.hpp"
#include "first_look.hpp"
#include "rare_ends.hpp"
#include "start_tables.hpp"
#include "thresholds.hpp"
#include "trie.hpp"

namespace texweave {

class LiteralMatcher {
 public:
  // The trie is compacted once more texts than `compactLimit` and than the live ones are
  // removed (thresholds::kCompactLimit); kNeverCompact keeps every removed text's nodes.
  static constexpr std::size_t kNeverCompact = ~std::size_t{0};
  // The matcher keeps the first look chosen when it is made (ChosenLook).
  explicit LiteralMatcher(std::size_t compactLimit = thresholds::kCompactLimit);

  // Adds `text` under `id`; several ids may share a text. REQUIRES: `text` is not empty.
  void Add(std::string_view text, std::uint32_t id);
  // Stops reporting `text` under `id`; nothing happens when it is not there.
  void Remove(std::string_view text, std::uint32_t id);
  // Lays the trie out again in the order of the texts, so that a walk down a text reads
  // memory in order: for many scans after many adds. Nothing happens when no text was added
  // or removed since the last time.
  void Settle();
  // Removes every text and gives the tables back.
  void Clear();

  // Whether some text holds the byte `a` followed by `b`: only then can an occurrence span
  // the boundary between them.
  bool Joins(unsigned char a, unsigned char b) const { return starts_.Joins(a, b); }
  // The length of the longest text ever added since the last Clear.
  std::size_t LongestText() const { return longest_; }
  bool Empty() const { return live_ == 0; }
  // Whether a scan now looks by the texts' rare last bytes (rare_ends.hpp), not the start
  // tables: for tests.
  bool LooksByRareEnds() const { return live_ != 0 && ManyTexts() && rare_.Serves(); }

  // Calls found(start, id) for every occurrence of every text in `text`, overlapping ones
  // included, in ascending order of start; a `found` that returns true ends the scan.
  template <class Found>
  void Scan(std::string_view text, Found&& found) const;
  // Scan, for a text with kScanRoom bytes readable behind it, which spare the first look
  // its own steps for the end of the text.
  static constexpr std::size_t kScanRoom = kLookRoom;
  static_assert(kScanRoom >= StartTables::kRoom, "the room serves the start tables' look too");
  template <class Found>
  void ScanWithRoom(std::string_view text, Found&& found) const;

 private:
  bool ManyTexts() const { return live_ > thresholds::kMostFewTexts; }
  // Lists the texts for the few-texts path, at the first scan after a change of them, so that
  // a run of adds and removes lists them once. REQUIRES: !ManyTexts().
  void ListFewTexts() const;
  // Builds the trie again from the live texts; the removed ones are dropped.
  void Rebuild();
  template <bool kShort, bool kMid, bool kLong, class Found>
  void ScanMany(const unsigned char* p, std::size_t n, Found& found) const;
  template <bool kShort, bool kMid, bool kLong, class Found>
  void ScanManyWithRoom(const unsigned char* p, std::size_t n, Found& found) const;
  template <bool kShort, bool kMid, bool kLong, class Found>
  void ScanRareEnds(const unsigned char* p, std::size_t n, FirstLook::Passing look,
                    Found& found) const;
  // The scan of many texts, by the rare ends where they serve, else by the start tables;
  // kRoom: with kScanRoom bytes readable behind the text.
  template <bool kRoom, class Found>
  void ScanManyTexts(const unsigned char* p, std::size_t n, Found& found) const;

  std::size_t compactLimit_;
  const FirstLook* look_;
  Trie trie_;
  StartTables starts_;
  RareEnds rare_;
  mutable FewTexts few_;  // its list made by ListFewTexts
  std::size_t live_ = 0;
  std::size_t dead_ = 0;
  std::size_t longest_ = 0;
  bool settled_ = true;          // no text added or removed since the trie was last laid out
  mutable bool listed_ = false;  // few_ lists the live texts
};

template <bool kShort, bool kMid, bool kLong, class Found>
inline void LiteralMatcher::ScanMany(const unsigned char* p, std::size_t n, Found& found) const {
  for (std::size_t i = starts_.NextStart<kShort, kMid, kLong>(p, 0, n); i < n;
       i = starts_.NextStart<kShort, kMid, kLong>(p, i + 1, n)) {
    // The table of the first four bytes of both lengths lets through what either may begin.
    if constexpr (kMid && kLong) {
      if (!starts_.MayStart<kShort, kMid, kLong>(p, i, n)) continue;
    }
    // With none shorter than the trie's kDeep, the walk skips the first kDeep levels.
    if (trie_.Walk<!kShort>(p, i, n, found)) return;
  }
}

template <bool kShort, bool kMid, bool kLong, class Found>
inline void LiteralMatcher::ScanManyWithRoom(const unsigned char* p, std::size_t n,
                                             Found& found) const {
  for (std::size_t base = 0; base < n; base += kLookPositions) {
    std::uint64_t passing = starts_.PassingWithRoom<kShort, kMid, kLong>(p, base, n);
    for (; passing != 0; passing &= passing - 1) {
      const std::size_t i = base + static_cast<std::size_t>(std::countr_zero(passing));
      if constexpr (kMid && kLong) {
        if (!starts_.MayStart<kShort, kMid, kLong>(p, i, n)) continue;
      }
      if (trie_.Walk<!kShort>(p, i, n, found)) return;
    }
  }
}

template <bool kShort, bool kMid, bool kLong, class Found>
inline void LiteralMatcher::ScanRareEnds(const unsigned char* p, std::size_t n,
                                         FirstLook::Passing look, Found& found) const {
  const auto check = [&](std::size_t i) {
    return starts_.MayStart<kShort, kMid, kLong>(p, i, n) && trie_.Walk<!kShort>(p, i, n, found);
  };
  rare_.Scan(p, n, look, check);
}

template <bool kRoom, class Found>
void LiteralMatcher::ScanManyTexts(const unsigned char* p, std::size_t n, Found& found) const {
  const FirstLook::Passing look = kRoom ? look_->passingWithRoom : look_->passing;
  if (rare_.Serves()) {
    switch (starts_.LengthMask()) {
      case 1: ScanRareEnds<false, false, true>(p, n, look, found); break;
      case 2: ScanRareEnds<false, true, false>(p, n, look, found); break;
      case 3: ScanRareEnds<false, true, true>(p, n, look, found); break;
      case 4: ScanRareEnds<true, false, false>(p, n, look, found); break;
      case 5: ScanRareEnds<true, false, true>(p, n, look, found); break;
      case 6: ScanRareEnds<true, true, false>(p, n, look, found); break;
      default: ScanRareEnds<true, true, true>(p, n, look, found); break;
    }
  } else if constexpr (kRoom) {
    switch (starts_.LengthMask()) {
      case 1: ScanManyWithRoom<false, false, true>(p, n, found); break;
      case 2: ScanManyWithRoom<false, true, false>(p, n, found); break;
      case 3: ScanManyWithRoom<false, true, true>(p, n, found); break;
      case 4: ScanManyWithRoom<true, false, false>(p, n, found); break;
      case 5: ScanManyWithRoom<true, false, true>(p, n, found); break;
      case 6: ScanManyWithRoom<true, true, false>(p, n, found); break;
      default: ScanManyWithRoom<true, true, true>(p, n, found); break;
    }
  } else {
    switch (starts_.LengthMask()) {
      case 1: ScanMany<false, false, true>(p, n, found); break;
      case 2: ScanMany<false, true, false>(p, n, found); break;
      case 3: ScanMany<false, true, true>(p, n, found); break;
      case 4: ScanMany<true, false, false>(p, n, found); break;
      case 5: ScanMany<true, false, true>(p, n, found); break;
      case 6: ScanMany<true, true, false>(p, n, found); break;
      default: ScanMany<true, true, true>(p, n, found); break;
    }
  }
}

template <class Found>
void LiteralMatcher::Scan(std::string_view text, Found&& found) const {
  if (live_ == 0) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (!ManyTexts()) {
    if (!listed_) ListFewTexts();
    few_.Scan(p, text.size(), look_->passing3, found);
  } else {
    ScanManyTexts<false>(p, text.size(), found);
  }
}

template <class Found>
void LiteralMatcher::ScanWithRoom(std::string_view text, Found&& found) const {
  if (live_ == 0) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (!ManyTexts()) {
    if (!listed_) ListFewTexts();
    few_.Scan(p, text.size(), look_->passing3WithRoom, found);
  } else {
    ScanManyTexts<true>(p, text.size(), found);
  }
}

}  // namespace texweave

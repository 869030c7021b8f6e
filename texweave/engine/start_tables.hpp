// SPDX-License-Identifier: MIT
#pragma once
// Bit tables of the bytes that the texts of a matcher begin with, which tell most positions of
// a line where no text begins: one by the first two bytes of every text; one by the first two
// for the texts of fewer than four bytes (short), one by a hash of the first four for those of
// four to seven (mid), one by a hash of the first eight for the longer ones (long), and one by
// the first four of both of these. A table that holds no text is left out of the look, and is
// not even allocated: each comes into being with the first text it holds. The hashed tables
// have about kBitsPerText bits for each text they hold, up to kMostHashBits, so that their
// share of false passes stays the same as the texts grow in number; the pair tables have a bit
// for each pair of bytes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "thresholds.hpp"
#include "trie.hpp"

namespace texweave {

class StartTables {
 public:
  // Makes the hashed tables the size for this many texts of kMidPrefix to kLongPrefix - 1
  // bytes and of kLongPrefix or more, before they are marked, in place of growing to it: then
  // none of them comes to want Regrow. REQUIRES: no text marked since the last Clear.
  void Reserve(std::size_t midTexts, std::size_t longTexts);
  // Marks `text`; false when a hashed table has come to hold more texts than its size is for,
  // and wants Regrow.
  bool Mark(std::string_view text);
  // Builds each hashed table that holds more texts than its size is for again, twice as large
  // or more, from the live ones of `entries`: every text marked since the last Clear.
  void Regrow(const std::vector<Trie::Entry>& entries);
  // Gives every table back: none holds a text.
  void Clear();

  // Whether some text holds the byte `a` followed by `b`.
  bool Joins(unsigned char a, unsigned char b) const {
    return !joins_.empty() && Has(joins_, Pair(a, b));
  }
  // A mask of the lengths that the tables hold texts of: 4 for the short ones, 2 for the
  // mid, 1 for the long.
  unsigned LengthMask() const {
    return (shortTexts_ != 0 ? 4U : 0U) | (midTexts_ != 0 ? 2U : 0U) | (longTexts_ != 0 ? 1U : 0U);
  }

  // Whether a text may begin at `i`, by the tables of the lengths chosen.
  template <bool kShort, bool kMid, bool kLong>
  bool MayStart(const unsigned char* p, std::size_t i, std::size_t n) const;
  // The first position at or after `i` at which a text may begin, or `n`: every table chosen is
  // read at every position, the reads independent of each other, four positions a step.
  template <bool kShort, bool kMid, bool kLong>
  std::size_t NextStart(const unsigned char* p, std::size_t i, std::size_t n) const;
  // Bit k for position base + k, of the 64 from `base` of the n at `p`, where a text may
  // begin by the tables of the lengths chosen (NextStart's look), for a text with kRoom bytes
  // readable behind it: a position from which every text would reach past the end may pass
  // too. REQUIRES: base < n.
  static constexpr std::size_t kRoom = 16;
  template <bool kShort, bool kMid, bool kLong>
  std::uint64_t PassingWithRoom(const unsigned char* p, std::size_t base, std::size_t n) const;

 private:
  static constexpr int kPairBits = 16;  // a bit for each pair of bytes
  using Bits = std::vector<std::uint64_t>;
  // A table by a hash of the first bytes, and the texts marked in it.
  struct Hashed {
    Bits bits;
    int shift = 0;  // the hash's width less the table's bits
    std::size_t texts = 0;
    // Whether the table is full for its texts and can grow.
    bool Full() const {
      return texts * thresholds::kBitsPerText > bits.size() * 64 &&
             bits.size() * 64 < std::size_t{1} << thresholds::kMostHashBits;
    }
  };
  static std::uint64_t Bit(const Bits& bits, std::uint32_t key) {
    return bits[key >> 6] >> (key & 63) & 1;
  }
  static bool Has(const Bits& bits, std::uint32_t key) { return Bit(bits, key) != 0; }
  static void Set(Bits& bits, std::uint32_t key) {
    bits[key >> 6] |= std::uint64_t{1} << (key & 63);
  }
  static std::uint32_t Pair(unsigned char a, unsigned char b) {
    return a | static_cast<std::uint32_t>(b) << 8;
  }
  static std::uint32_t MidKey(const unsigned char* p, int shift) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return (word * 0x9E3779B1U) >> shift;
  }
  static std::uint32_t LongKey(const unsigned char* p, int shift) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return static_cast<std::uint32_t>((word * 0x9E3779B97F4A7C15ULL) >> shift);
  }
  // The hashed table that the look at every position reads, by the lengths chosen: with both
  // mid and long texts, one read for both, by the first four bytes of every text of four or
  // more.
  template <bool kMid, bool kLong>
  const Hashed& LookTable() const {
    return kMid && kLong ? fourStarts_ : kMid ? midStarts_ : longStarts_;
  }
  // The look's test of a position `at` of `p`: 1 where a text may begin there, else 0; the
  // one hashed table it reads, and its shift, held apart for the loop.
  template <bool kShort, bool kMid, bool kLong>
  auto HitAt(const unsigned char* p) const {
    const Hashed& hashed = LookTable<kMid, kLong>();
    return [this, p, words = hashed.bits.data(), shift = hashed.shift](std::size_t at) {
      return Hit<kShort, kMid, kLong>(shortStarts_, words, shift, p + at);
    };
  }
  // 1 where a text may begin at `at` by the short texts' table or the hashed `words` of the
  // look, else 0.
  template <bool kShort, bool kMid, bool kLong>
  static std::uint64_t Hit(const Bits& shortStarts, const std::uint64_t* words, int shift,
                           const unsigned char* at) {
    std::uint64_t any = 0;
    if constexpr (kShort) any |= Bit(shortStarts, Pair(at[0], at[1]));
    std::uint32_t key = 0;
    if constexpr (kMid) {
      key = MidKey(at, shift);
    } else if constexpr (kLong) {
      key = LongKey(at, shift);
    }
    if constexpr (kMid || kLong) any |= words[key >> 6] >> (key & 63) & 1;
    return any;
  }
  // Sets the bit of a pair, the table made on its first use.
  static void SetPair(Bits& bits, std::uint32_t key) {
    if (bits.empty()) bits.assign((std::size_t{1} << kPairBits) / 64, 0);
    Set(bits, key);
  }
  // Sets the pair of a text's first two bytes; a text of one byte sets that byte followed by
  // any, as it begins wherever its byte stands.
  static void SetFirstPair(Bits& bits, std::string_view text);
  // Makes `table` empty, of the size for `texts` texts of a hash `hashBits` wide.
  static void Size(Hashed& table, std::size_t texts, int hashBits);
  // Sets the bit of a text's first bytes by `key`, the table made on its first use.
  static void SetHashed(Hashed& table, const unsigned char* p, int hashBits,
                        std::uint32_t (*key)(const unsigned char*, int));

  std::size_t shortTexts_ = 0;  // texts of fewer than thresholds::kMidPrefix bytes marked
  std::size_t midTexts_ = 0;    // fewer than thresholds::kLongPrefix
  std::size_t longTexts_ = 0;
  Bits pairStarts_;    // first two bytes of every text
  Bits shortStarts_;   // first two bytes of the short ones
  Hashed midStarts_;   // hash of the first four
  Hashed longStarts_;  // hash of the first eight
  Hashed fourStarts_;  // the first four of both
  Bits joins_;         // two bytes side by side in a text
};

template <bool kShort, bool kMid, bool kLong>
inline bool StartTables::MayStart(const unsigned char* p, std::size_t i, std::size_t n) const {
  // The last byte's pair is the byte and a NUL.
  const unsigned char second = i + 1 < n ? p[i + 1] : 0;
  if (!Has(pairStarts_, Pair(p[i], second))) return false;
  if constexpr (kShort) {
    if (Has(shortStarts_, Pair(p[i], second))) return true;
  }
  if constexpr (kMid) {
    if (i + thresholds::kMidPrefix <= n && Has(midStarts_.bits, MidKey(p + i, midStarts_.shift)))
      return true;
  }
  if constexpr (kLong) {
    if (i + thresholds::kLongPrefix <= n &&
        Has(longStarts_.bits, LongKey(p + i, longStarts_.shift)))
      return true;
  }
  return false;
}

template <bool kShort, bool kMid, bool kLong>
inline std::uint64_t StartTables::PassingWithRoom(const unsigned char* p, std::size_t base,
                                                  std::size_t n) const {
  const auto hit = HitAt<kShort, kMid, kLong>(p);
  // Four positions a step, the last step reaching at most three past the end: it reads at
  // most eleven bytes behind the text. No step waits for a position to pass, as NextStart's
  // return does.
  const std::size_t count = n - base < 64 ? n - base : 64;
  std::uint64_t passing = 0;
  for (std::size_t k = 0; k < count; k += 4) {
    const std::size_t at = base + k;
    passing |= (hit(at) | hit(at + 1) << 1 | hit(at + 2) << 2 | hit(at + 3) << 3) << k;
  }
  return count == 64 ? passing : passing & ((std::uint64_t{1} << count) - 1);
}

template <bool kShort, bool kMid, bool kLong>
inline std::size_t StartTables::NextStart(const unsigned char* p, std::size_t i,
                                          std::size_t n) const {
  const auto hit = HitAt<kShort, kMid, kLong>(p);
  // The bytes a hit reads: eight for the table of the long texts alone, else four.
  constexpr std::size_t kReads = kLong && !kMid ? thresholds::kLongPrefix : thresholds::kMidPrefix;
  for (; i + 3 + kReads <= n; i += 4) {
    // A bit for each of the four, so that the first let through is known at once.
    const std::uint64_t four = hit(i) | hit(i + 1) << 1 | hit(i + 2) << 2 | hit(i + 3) << 3;
    if (four != 0) return i + static_cast<std::size_t>(std::countr_zero(four));
  }
  for (; i + kReads <= n; ++i) {
    if (hit(i) != 0) return i;
  }
  // Without texts of fewer than four bytes, none fits in the bytes that are left.
  if constexpr (!kShort) return n;
  // Position by position, the table of each length.
  for (; i < n; ++i) {
    if (MayStart<kShort, kMid, kLong>(p, i, n)) return i;
  }
  return n;
}

}  // namespace texweave

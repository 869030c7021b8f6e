// SPDX-License-Identifier: MIT
#pragma once
// Finds every occurrence of every text of a set in one pass over a line, at a cost that does
// not grow with the number of texts.
//
// The positions where some text may begin are told by bit tables: a first one by the first
// two bytes of every text, read at every position, four positions a step; where it lets a
// position through, one by the first two bytes for the texts of fewer than four bytes, one by
// a hash of the first four bytes for the texts of four to seven, and one by a hash of the
// first eight for the longer ones. With many texts, the first look lets most positions
// through, so the other tables are read at every position instead, each read independent of
// the others; where there are texts of four to seven bytes and longer ones too, one table by
// the first four bytes of all of them serves for both. Most positions begin nothing and cost
// one to three reads, with few texts and with many. With few texts, where the processor can look bytes up in a 16-entry table
// sixteen or thirty-two at a time, the first look is made that way instead: each text's first
// two bytes put a mark of its group (one of eight) in a table by the low half and one by the
// high half of each byte, and a position passes only when both halves of both bytes carry the
// same group's mark.
//
// At a position let through, with many texts, the texts' trie is walked; where none is
// shorter than four bytes, the walk starts from the node four bytes down, found by those
// bytes in a table of its own, in place of the four levels above it. With few texts, the
// texts of the position's first byte are compared with it directly, eight bytes at once.
//
// A text is added in place, in time linear in its length; a removed text stops reporting at
// once and gives its nodes back at the next compaction, which comes once the removed texts
// outnumber the live ones, so that adding and removing stay linear over a whole run.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace texweave {

class LiteralMatcher {
 public:
  // The trie is compacted once more texts than this and than the live ones are removed.
  // kNeverCompact keeps every removed text's nodes.
  static constexpr std::size_t kCompactLimit = 256;
  static constexpr std::size_t kNeverCompact = ~std::size_t{0};
  explicit LiteralMatcher(std::size_t compactLimit = kCompactLimit);

  // Adds `text` under `id`; several ids may share a text. REQUIRES: `text` is not empty.
  void Add(std::string_view text, std::uint32_t id);
  // Stops reporting `text` under `id`; nothing happens when it is not there.
  void Remove(std::string_view text, std::uint32_t id);
  // Lays the trie out again in the order of the texts, so that a walk down a text reads
  // memory in order: for many scans after many adds.
  void Settle();
  void Clear();

  // Whether some text holds the byte `a` followed by `b`: only then can an occurrence span
  // the boundary between them.
  bool Joins(unsigned char a, unsigned char b) const { return Has(joins_, Pair(a, b)); }
  // The length of the longest text ever added since the last Clear.
  std::size_t LongestText() const { return longest_; }
  bool Empty() const { return live_ == 0; }

  // Calls found(start, id) for every occurrence of every text in `text`, overlapping ones
  // included, in ascending order of start; a `found` that returns true ends the scan.
  template <class Found>
  void Scan(std::string_view text, Found&& found) const;
  // Scan, for a text with kScanRoom bytes readable behind it, which spare the first look
  // its own steps for the end of the text.
  static constexpr std::size_t kScanRoom = 32;
  template <class Found>
  void ScanWithRoom(std::string_view text, Found&& found) const;

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  static constexpr std::size_t kFewTexts = 64;
  static constexpr std::size_t kMidPrefix = 4;
  static constexpr std::size_t kDeep = 4;
  static constexpr std::size_t kLongPrefix = 8;
  static constexpr int kHashBits = 20;
  static constexpr std::size_t kBlock = 16;  // positions a step of the table look-up
  static constexpr std::size_t kWideBlock = 32;  // where the processor has the wide form
  static constexpr std::size_t kLook = 64;   // positions a call of it

  struct Entry {
    std::string text;
    std::uint32_t id = 0;
    std::uint32_t next = kNone;  // the next entry that ends at the same node
    bool live = true;
  };

  // A node's only child stands in the node itself. The children of a node that has two or
  // more stand side by side in kidBytes_ and kidNodes_, in room for a power of two of them,
  // which moves to the end of the two when it is full.
  struct Node {
    std::uint32_t first = kNone;  // the first entry that ends here
    std::uint32_t child = 0;      // the only child, or where the children stand
    std::uint16_t children = 0;
    unsigned char byte = 0;       // the only child's byte
  };

  // The nodes kDeep bytes down, by those four bytes; open addressing, node 0 for an empty slot.
  class NodeTable {
   public:
    std::uint32_t Find(std::uint32_t key) const {
      for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.node == 0) return 0;
        if (slot.key == key) return slot.node;
      }
    }
    void Insert(std::uint32_t key, std::uint32_t node);
    void Clear();

   private:
    struct Slot {
      std::uint32_t key = 0;
      std::uint32_t node = 0;
    };
    std::size_t Home(std::uint32_t key) const {
      return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_) & mask_;
    }
    void Grow();

    std::vector<Slot> slots_ = std::vector<Slot>(1);
    std::size_t mask_ = 0;
    int shift_ = 63;
    std::size_t used_ = 0;
  };
  static std::uint32_t DeepKey(const unsigned char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }

  using Bits = std::vector<std::uint64_t>;
  static std::uint64_t Bit(const Bits& bits, std::uint32_t key) { return bits[key >> 6] >> (key & 63) & 1; }
  static bool Has(const Bits& bits, std::uint32_t key) { return Bit(bits, key) != 0; }
  static void Set(Bits& bits, std::uint32_t key) { bits[key >> 6] |= std::uint64_t{1} << (key & 63); }
  static std::uint32_t Pair(unsigned char a, unsigned char b) {
    return a | static_cast<std::uint32_t>(b) << 8;
  }
  static std::uint32_t MidKey(const unsigned char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return (word * 0x9E3779B1U) >> (32 - kHashBits);
  }
  static std::uint32_t LongKey(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return static_cast<std::uint32_t>((word * 0x9E3779B97F4A7C15ULL) >> (64 - kHashBits));
  }

  std::uint32_t Child(std::uint32_t node, unsigned char byte) const {
    if (node == 0) return root_[byte];
    const Node& at = nodes_[node];
    if (at.children == 1) return at.byte == byte ? at.child : 0;
    for (std::size_t k = at.child, end = at.child + at.children; k < end; ++k) {
      if (kidBytes_[k] == byte) return kidNodes_[k];
    }
    return 0;
  }
  void Link(std::uint32_t node, unsigned char byte, std::uint32_t child);
  void Insert(std::string_view text, std::uint32_t id);
  void MarkStarts(std::string_view text);
  // How many pairs of bytes the group tables let through `group` (0 to kGroups - 1), with the
  // first two bytes of `text` marked too unless it is empty.
  std::size_t PassingPairs(std::size_t group, std::string_view text) const;
  // Builds the trie again from the live texts; the removed ones are dropped.
  void Rebuild();

  // With few texts, a walk compares the texts of the position's first byte directly: each
  // with its first eight bytes at once, the rest byte by byte.
  struct FewText {
    std::uint64_t prefix = 0;  // the first eight bytes, or fewer and zeros
    std::uint64_t mask = 0;    // ones over the bytes that the prefix holds
    const char* text = nullptr;
    std::uint32_t length = 0;
    std::uint32_t id = 0;
  };
  // Lays out fewTexts_ and fewAt_ again from the live entries, while the texts are few.
  void ListFewTexts();
  // Calls `found` for the texts that begin at `i`, from fewTexts_; true when it ends the scan.
  template <class Found>
  bool WalkFew(const unsigned char* p, std::size_t i, std::size_t n, Found& found) const;

  // A bit for each of the kLook positions from `base` that the group tables let through, and
  // one for the last byte, whose pair the group tables do not hold, where a text may begin
  // there. REQUIRES: shuffle_, base < n, n > kBlock.
  std::uint64_t FirstLook(const unsigned char* p, std::size_t base, std::size_t n) const;
  // FirstLook thirty-two positions a step. REQUIRES: wide_, base < n, n > kWideBlock.
  std::uint64_t WideFirstLook(const unsigned char* p, std::size_t base, std::size_t n) const;
  // WideFirstLook, reading up to kScanRoom bytes past the end. REQUIRES: wide_, base < n.
  std::uint64_t RoomyFirstLook(const unsigned char* p, std::size_t base, std::size_t n) const;
  // FirstLook's bit for the last byte, where it is among the kLook positions from `base`.
  std::uint64_t LastByte(const unsigned char* p, std::size_t base, std::size_t n) const {
    // Only a text of one byte can begin at the last byte: its pair is the byte and a NUL.
    if (n - 1 - base < kLook && Has(pairStarts_, Pair(p[n - 1], 0))) {
      return std::uint64_t{1} << (n - 1 - base);
    }
    return 0;
  }
  // Whether a text may begin at `i`, by the bit tables of its first bytes.
  template <bool kShort, bool kMid, bool kLong>
  bool MayStart(const unsigned char* p, std::size_t i, std::size_t n) const;
  // The first position at or after `i` at which a text may begin, or `n`.
  template <bool kShort, bool kMid, bool kLong, bool kMany>
  std::size_t NextStart(const unsigned char* p, std::size_t i, std::size_t n) const;
  // Calls `found` for the texts that begin at `i`; true when it ends the scan. kJump: from the
  // node kDeep bytes down, where no text is shorter.
  template <bool kJump, class Found>
  bool Walk(const unsigned char* p, std::size_t i, std::size_t n, Found& found) const;
  template <bool kShort, bool kMid, bool kLong, bool kMany, class Found>
  void ScanWith(const unsigned char* p, std::size_t n, Found& found) const;
  // ScanWith for few texts, by FirstLook, WideFirstLook or RoomyFirstLook.
  enum class Look { kNarrow, kWide, kRoomy };
  // REQUIRES: for kNarrow, shuffle_ and n > kBlock; for kWide, wide_ and n > kWideBlock; for
  // kRoomy, wide_ and kScanRoom bytes readable after the n.
  template <Look kHow, class Found>
  void ScanLooked(const unsigned char* p, std::size_t n, Found& found) const;

  std::size_t compactLimit_;
  std::vector<Node> nodes_ = std::vector<Node>(1);
  std::array<std::uint32_t, 256> root_{};
  std::vector<unsigned char> kidBytes_;
  std::vector<std::uint32_t> kidNodes_;
  NodeTable deep_;  // the nodes kDeep bytes down, for texts of kDeep bytes or more
  std::vector<Entry> entries_;
  // While the texts are few: the live ones by their first byte, those of byte b at
  // [fewAt_[b], fewAt_[b + 1]), each byte's shortest first, as the trie would report them.
  std::vector<FewText> fewTexts_;
  std::array<std::uint8_t, 257> fewAt_{};
  std::size_t live_ = 0;
  std::size_t dead_ = 0;
  std::size_t longest_ = 0;
  bool manyTexts_ = false;  // more than kFewTexts live
  std::size_t shortTexts_ = 0;  // texts of fewer than kMidPrefix bytes ever added
  std::size_t midTexts_ = 0;    // fewer than kLongPrefix
  std::size_t longTexts_ = 0;
  Bits pairStarts_ = Bits((1 << 16) / 64);           // first two bytes of every text
  Bits shortStarts_ = Bits((1 << 16) / 64);          // first two bytes of the short ones
  Bits midStarts_ = Bits((std::size_t{1} << kHashBits) / 64);   // hash of the first four
  Bits longStarts_ = Bits((std::size_t{1} << kHashBits) / 64);  // hash of the first eight
  Bits fourStarts_ = Bits((std::size_t{1} << kHashBits) / 64);  // the first four of both
  Bits joins_ = Bits((1 << 16) / 64);                // two bytes side by side in a text
  // The group tables of the first look by table look-up: by the low and the high half of
  // the first byte, then of the second; a bit for each group. Texts of one first byte share
  // a group, so that their second bytes are told apart by it.
  bool shuffle_ = false;  // the processor looks up sixteen bytes at a time
  bool wide_ = false;     // and thirty-two
  alignas(16) std::array<std::array<unsigned char, kBlock>, 4> groupBits_{};
  std::array<unsigned char, 256> groupOfFirst_{};  // 0: none yet; else the group + 1
  static constexpr std::size_t kGroups = 8;
  static constexpr std::size_t kOwnGroups = 4;  // at most, for first bytes of one-byte texts
  std::size_t ownGroups_ = 0;
  std::size_t sharedTurn_ = 0;  // first bytes given to the shared groups so far
};

template <bool kShort, bool kMid, bool kLong>
inline bool LiteralMatcher::MayStart(const unsigned char* p, std::size_t i, std::size_t n) const {
  // The last byte's pair is the byte and a NUL.
  const unsigned char second = i + 1 < n ? p[i + 1] : 0;
  if (!Has(pairStarts_, Pair(p[i], second))) return false;
  if constexpr (kShort) {
    if (Has(shortStarts_, Pair(p[i], second))) return true;
  }
  if constexpr (kMid) {
    if (i + kMidPrefix <= n && Has(midStarts_, MidKey(p + i))) return true;
  }
  if constexpr (kLong) {
    if (i + kLongPrefix <= n && Has(longStarts_, LongKey(p + i))) return true;
  }
  return false;
}

template <bool kShort, bool kMid, bool kLong, bool kMany>
inline std::size_t LiteralMatcher::NextStart(const unsigned char* p, std::size_t i,
                                             std::size_t n) const {
  if constexpr (!kMany) {
    // A first look by the first two bytes of every text, four positions a step with one
    // branch for all four: with few texts, most positions begin nothing.
    const auto pair = [this, p](std::size_t at) { return Bit(pairStarts_, Pair(p[at], p[at + 1])); };
    for (; i + 4 < n; i += 4) {
      if ((pair(i) | pair(i + 1) | pair(i + 2) | pair(i + 3)) != 0) break;
    }
  } else {
    // With many texts the first two bytes let most positions through: every table is read at
    // every position, the reads independent of each other, four positions a step.
    const auto hit = [this, p](std::size_t at) {
      std::uint64_t any = 0;
      if constexpr (kShort) any |= Bit(shortStarts_, Pair(p[at], p[at + 1]));
      if constexpr (kMid && kLong) {
        // One read for both: the first four bytes of every text of four or more.
        any |= Bit(fourStarts_, MidKey(p + at));
      } else if constexpr (kMid) {
        any |= Bit(midStarts_, MidKey(p + at));
      } else if constexpr (kLong) {
        any |= Bit(longStarts_, LongKey(p + at));
      }
      return any;
    };
    // The bytes a hit reads: eight for the table of the long texts alone, else four.
    constexpr std::size_t kReads = kLong && !kMid ? kLongPrefix : kMidPrefix;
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
  }
  // Position by position, the table of each length.
  for (; i < n; ++i) {
    if (MayStart<kShort, kMid, kLong>(p, i, n)) return i;
  }
  return n;
}

template <bool kJump, class Found>
inline bool LiteralMatcher::Walk(const unsigned char* p, std::size_t i, std::size_t n,
                                 Found& found) const {
  std::uint32_t node = 0;
  std::size_t j = 0;
  if constexpr (kJump) {
    // Every text is kDeep bytes or more: the walk starts that deep.
    if (n - i < kDeep) return false;
    node = deep_.Find(DeepKey(p + i));
    j = i + kDeep;
  } else {
    node = root_[p[i]];
    j = i + 1;
  }
  for (; node != 0; ++j) {
    for (std::uint32_t e = nodes_[node].first; e != kNone; e = entries_[e].next) {
      // A `found` that answers true ends the scan.
      if constexpr (std::is_same_v<decltype(found(i, entries_[e].id)), bool>) {
        if (found(i, entries_[e].id)) return true;
      } else {
        found(i, entries_[e].id);
      }
    }
    if (j == n) break;
    node = Child(node, p[j]);
  }
  return false;
}

template <class Found>
inline bool LiteralMatcher::WalkFew(const unsigned char* p, std::size_t i, std::size_t n,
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
  for (std::size_t k = fewAt_[p[i]], last = fewAt_[p[i] + 1]; k < last; ++k) {
    const FewText& text = fewTexts_[k];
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

template <bool kShort, bool kMid, bool kLong, bool kMany, class Found>
inline void LiteralMatcher::ScanWith(const unsigned char* p, std::size_t n, Found& found) const {
  for (std::size_t i = NextStart<kShort, kMid, kLong, kMany>(p, 0, n); i < n;
       i = NextStart<kShort, kMid, kLong, kMany>(p, i + 1, n)) {
    if constexpr (kMany) {
      // With many texts and none shorter than kDeep, the walk skips the first kDeep levels.
      if constexpr (kMid && kLong) {
        if (!MayStart<kShort, kMid, kLong>(p, i, n)) continue;
      }
      if (Walk<!kShort>(p, i, n, found)) return;
    } else {
      if (WalkFew(p, i, n, found)) return;
    }
  }
}

template <LiteralMatcher::Look kHow, class Found>
inline void LiteralMatcher::ScanLooked(const unsigned char* p, std::size_t n, Found& found) const {
  for (std::size_t base = 0; base < n; base += kLook) {
    std::uint64_t passing = 0;
    if constexpr (kHow == Look::kRoomy) {
      passing = RoomyFirstLook(p, base, n);
    } else if constexpr (kHow == Look::kWide) {
      passing = WideFirstLook(p, base, n);
    } else {
      passing = FirstLook(p, base, n);
    }
    for (; passing != 0; passing &= passing - 1) {
      const std::size_t i = base + static_cast<std::size_t>(std::countr_zero(passing));
      if (WalkFew(p, i, n, found)) return;
    }
  }
}

template <class Found>
void LiteralMatcher::Scan(std::string_view text, Found&& found) const {
  if (live_ == 0) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  if (!manyTexts_) {
    // After the first look, a table that holds no text costs little.
    if (wide_ && n > kWideBlock) {
      ScanLooked<Look::kWide>(p, n, found);
    } else if (shuffle_ && n > kBlock) {
      ScanLooked<Look::kNarrow>(p, n, found);
    } else {
      ScanWith<true, true, true, false>(p, n, found);
    }
    return;
  }
  switch ((shortTexts_ != 0 ? 4 : 0) | (midTexts_ != 0 ? 2 : 0) | (longTexts_ != 0 ? 1 : 0)) {
    case 1: ScanWith<false, false, true, true>(p, n, found); break;
    case 2: ScanWith<false, true, false, true>(p, n, found); break;
    case 3: ScanWith<false, true, true, true>(p, n, found); break;
    case 4: ScanWith<true, false, false, true>(p, n, found); break;
    case 5: ScanWith<true, false, true, true>(p, n, found); break;
    case 6: ScanWith<true, true, false, true>(p, n, found); break;
    default: ScanWith<true, true, true, true>(p, n, found); break;
  }
}

template <class Found>
void LiteralMatcher::ScanWithRoom(std::string_view text, Found&& found) const {
  if (live_ != 0 && !manyTexts_ && wide_) {
    ScanLooked<Look::kRoomy>(reinterpret_cast<const unsigned char*>(text.data()), text.size(), found);
  } else {
    Scan(text, found);
  }
}

}  // namespace texweave

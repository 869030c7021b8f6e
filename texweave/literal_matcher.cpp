// SPDX-License-Identifier: MIT
#include "literal_matcher.hpp"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TEXWEAVE_SHUFFLE 1
#endif

namespace texweave {
namespace {

bool ProcessorShuffles() {
#ifdef TEXWEAVE_SHUFFLE
  return __builtin_cpu_supports("ssse3") != 0;
#else
  return false;
#endif
}

bool ProcessorShufflesWide() {
#ifdef TEXWEAVE_SHUFFLE
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

#ifdef TEXWEAVE_SHUFFLE
// The groups whose marks both halves of each byte of `bytes` carry in `low` and `high`.
__attribute__((target("ssse3"), always_inline)) inline __m128i Groups(__m128i bytes, __m128i low, __m128i high) {
  const __m128i halves = _mm_set1_epi8(0x0f);
  const __m128i byLow = _mm_shuffle_epi8(low, _mm_and_si128(bytes, halves));
  const __m128i byHigh = _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(bytes, 4), halves));
  return _mm_and_si128(byLow, byHigh);
}

// A bit for each of the sixteen positions from `at` that the group tables let through.
__attribute__((target("ssse3"), always_inline)) inline unsigned Passing(
    const unsigned char* at, const __m128i (&tables)[4]) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
  const __m128i both = _mm_and_si128(Groups(first, tables[0], tables[1]),
                                     Groups(second, tables[2], tables[3]));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(both, _mm_setzero_si128()))) ^
         0xffffU;
}

// Groups and Passing, thirty-two bytes at a time.
__attribute__((target("avx2"), always_inline)) inline __m256i WideGroups(__m256i bytes, __m256i low,
                                                                        __m256i high) {
  const __m256i halves = _mm256_set1_epi8(0x0f);
  const __m256i byLow = _mm256_shuffle_epi8(low, _mm256_and_si256(bytes, halves));
  const __m256i byHigh =
      _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), halves));
  return _mm256_and_si256(byLow, byHigh);
}

__attribute__((target("avx2"), always_inline)) inline std::uint64_t WidePassing(
    const unsigned char* at, const __m256i (&tables)[4]) {
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
  const __m256i both = _mm256_and_si256(WideGroups(first, tables[0], tables[1]),
                                        WideGroups(second, tables[2], tables[3]));
  const auto zero = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(both, _mm256_setzero_si256())));
  return ~zero;
}

// The four sixteen-byte group tables, each in both halves of a register.
using GroupTables = std::array<std::array<unsigned char, 16>, 4>;
__attribute__((target("avx2"), always_inline)) inline void WideTables(const GroupTables& bits,
                                                                      __m256i (&tables)[4]) {
  for (std::size_t k = 0; k < 4; ++k) {
    tables[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(bits[k].data())));
  }
}
#endif

}  // namespace

#ifdef TEXWEAVE_SHUFFLE
// FirstLook for lines longer than a wide step: the sixteen-byte tables, in both halves of a
// register, serve thirty-two positions a step.
__attribute__((target("avx2"))) std::uint64_t LiteralMatcher::WideFirstLook(const unsigned char* p,
                                                                            std::size_t base,
                                                                            std::size_t n) const {
  __m256i tables[4];
  WideTables(groupBits_, tables);
  std::uint64_t passing = 0;
  for (std::size_t step = 0; step < kLook; step += kWideBlock) {
    const std::size_t at = base + step;
    if (at + 1 >= n) break;
    std::uint64_t bits = 0;
    if (at + kWideBlock < n) {
      bits = WidePassing(p + at, tables);
    } else {
      const std::size_t last = n - 1 - kWideBlock;
      bits = WidePassing(p + last, tables) >> (at - last);
    }
    passing |= bits << step;
  }
  return passing | LastByte(p, base, n);
}

// WideFirstLook over the bytes behind the text as well: the positions from the last byte on
// are dropped, and the last byte is looked at by its own rule.
__attribute__((target("avx2"))) std::uint64_t LiteralMatcher::RoomyFirstLook(const unsigned char* p,
                                                                             std::size_t base,
                                                                             std::size_t n) const {
  __m256i tables[4];
  WideTables(groupBits_, tables);
  std::uint64_t passing = WidePassing(p + base, tables);
  if (base + kWideBlock + 1 < n) passing |= WidePassing(p + base + kWideBlock, tables) << kWideBlock;
  const std::size_t before = n - 1 - base;  // the positions before the last byte
  if (before < kLook) passing &= (std::uint64_t{1} << before) - 1;
  return passing | LastByte(p, base, n);
}

__attribute__((target("ssse3"))) std::uint64_t LiteralMatcher::FirstLook(const unsigned char* p,
                                                                         std::size_t base,
                                                                         std::size_t n) const {
  __m128i tables[4];
  for (std::size_t k = 0; k < 4; ++k) {
    tables[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(groupBits_[k].data()));
  }
  std::uint64_t passing = 0;
  for (std::size_t step = 0; step < kLook; step += kBlock) {
    const std::size_t at = base + step;
    if (at + 1 >= n) break;
    std::uint64_t bits = 0;
    if (at + kBlock < n) {
      bits = Passing(p + at, tables);
    } else {
      // The block that ends with the last byte but one, less the positions before `at`.
      const std::size_t last = n - 1 - kBlock;
      bits = Passing(p + last, tables) >> (at - last);
    }
    passing |= bits << step;
  }
  return passing | LastByte(p, base, n);
}
#else
// Never called: shuffle_ and wide_ stay false.
std::uint64_t LiteralMatcher::WideFirstLook(const unsigned char*, std::size_t, std::size_t) const {
  return 0;
}
std::uint64_t LiteralMatcher::FirstLook(const unsigned char*, std::size_t, std::size_t) const {
  return 0;
}
std::uint64_t LiteralMatcher::RoomyFirstLook(const unsigned char*, std::size_t, std::size_t) const {
  return 0;
}
#endif

void LiteralMatcher::NodeTable::Insert(std::uint32_t key, std::uint32_t node) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  std::size_t i = Home(key);
  while (slots_[i].node != 0) i = (i + 1) & mask_;
  slots_[i] = {key, node};
  ++used_;
}

void LiteralMatcher::NodeTable::Grow() {
  std::vector<Slot> old(std::max<std::size_t>(16, slots_.size() * 2));
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  shift_ = 64 - std::countr_zero(slots_.size());
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.node == 0) continue;
    std::size_t i = Home(slot.key);
    while (slots_[i].node != 0) i = (i + 1) & mask_;
    slots_[i] = slot;
    ++used_;
  }
}

void LiteralMatcher::NodeTable::Clear() {
  slots_ = std::vector<Slot>(1);
  mask_ = 0;
  shift_ = 63;
  used_ = 0;
}

LiteralMatcher::LiteralMatcher(std::size_t compactLimit)
    : compactLimit_(compactLimit), shuffle_(ProcessorShuffles()), wide_(ProcessorShufflesWide()) {}

void LiteralMatcher::Link(std::uint32_t node, unsigned char byte, std::uint32_t child) {
  if (node == 0) {
    root_[byte] = child;
    return;
  }
  Node& parent = nodes_[node];
  if (parent.children == 0) {
    parent.child = child;
    parent.byte = byte;
    parent.children = 1;
    return;
  }
  const std::size_t count = parent.children;
  if (count == 1 || std::has_single_bit(count)) {
    // The room is full: twice as much at the end, the children so far moved into it.
    const std::size_t at = kidNodes_.size();
    kidBytes_.resize(at + 2 * count);
    kidNodes_.resize(at + 2 * count);
    if (count == 1) {
      kidBytes_[at] = parent.byte;
      kidNodes_[at] = parent.child;
    } else {
      std::copy_n(kidBytes_.begin() + parent.child, count, kidBytes_.begin() + static_cast<std::ptrdiff_t>(at));
      std::copy_n(kidNodes_.begin() + parent.child, count, kidNodes_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    parent.child = static_cast<std::uint32_t>(at);
  }
  kidBytes_[parent.child + count] = byte;
  kidNodes_[parent.child + count] = child;
  ++parent.children;
}

void LiteralMatcher::Insert(std::string_view text, std::uint32_t id) {
  std::uint32_t node = 0;
  for (std::size_t depth = 0; depth < text.size(); ++depth) {
    const auto c = static_cast<unsigned char>(text[depth]);
    std::uint32_t child = Child(node, c);
    if (child == 0) {
      child = static_cast<std::uint32_t>(nodes_.size());
      nodes_.emplace_back();
      Link(node, c, child);
      if (depth + 1 == kDeep) deep_.Insert(DeepKey(reinterpret_cast<const unsigned char*>(text.data())), child);
    }
    node = child;
  }
  // Entries of one text report in the order in which they were added.
  std::uint32_t* link = &nodes_[node].first;
  while (*link != kNone) link = &entries_[*link].next;
  *link = static_cast<std::uint32_t>(entries_.size());
  Entry entry;
  entry.text.assign(text);
  entry.id = id;
  entries_.push_back(std::move(entry));
}

std::size_t LiteralMatcher::PassingPairs(std::size_t group, std::string_view text) const {
  const auto bit = static_cast<unsigned char>(1U << group);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t pairs = 1;
  for (std::size_t k = 0; k < groupBits_.size(); ++k) {
    std::size_t halves = 0;
    for (std::size_t half = 0; half < kBlock; ++half) {
      bool marked = (groupBits_[k][half] & bit) != 0;
      if (!text.empty()) {
        const std::size_t byte = k < 2 ? 0 : 1;
        // A text of one byte lets any second byte through.
        marked = marked || (byte == 1 && text.size() == 1) ||
                 (k % 2 == 0 ? p[byte] & 15 : p[byte] >> 4) == half;
      }
      halves += marked ? 1 : 0;
    }
    pairs *= halves;
  }
  return pairs;
}

void LiteralMatcher::MarkStarts(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (text.size() == 1) {
    for (unsigned second = 0; second < 256; ++second) {
      Set(pairStarts_, Pair(p[0], static_cast<unsigned char>(second)));
    }
  } else {
    Set(pairStarts_, Pair(p[0], p[1]));
  }
  if (text.size() >= kMidPrefix) Set(fourStarts_, MidKey(p));
  if (text.size() >= kLongPrefix) {
    Set(longStarts_, LongKey(p));
    ++longTexts_;
  } else if (text.size() >= kMidPrefix) {
    Set(midStarts_, MidKey(p));
    ++midTexts_;
  } else if (text.size() == 1) {
    for (unsigned second = 0; second < 256; ++second) {
      Set(shortStarts_, Pair(p[0], static_cast<unsigned char>(second)));
    }
    ++shortTexts_;
  } else {
    Set(shortStarts_, Pair(p[0], p[1]));
    ++shortTexts_;
  }
  for (std::size_t i = 0; i + 1 < text.size(); ++i) Set(joins_, Pair(p[i], p[i + 1]));
  // The group tables. The first byte of a text of one byte lets every second byte through
  // its group, so it takes a group of its own while the first few do; any other new first
  // byte joins the other group whose passing pairs, the pairs of halves its tables let
  // through, grow the least with this text's.
  unsigned char& group = groupOfFirst_[p[0]];
  if (group == 0) {
    if (text.size() == 1 && sharedTurn_ == 0 && ownGroups_ < kOwnGroups) {
      group = static_cast<unsigned char>(++ownGroups_);
    } else {
      std::size_t best = ownGroups_;
      std::size_t leastGrowth = ~std::size_t{0};
      for (std::size_t g = ownGroups_; g < kGroups; ++g) {
        const std::size_t growth = PassingPairs(g, text) - PassingPairs(g, {});
        if (growth < leastGrowth) {
          best = g;
          leastGrowth = growth;
        }
      }
      group = static_cast<unsigned char>(best + 1);
      ++sharedTurn_;
    }
  }
  const auto bit = static_cast<unsigned char>(1U << (group - 1));
  groupBits_[0][p[0] & 15] |= bit;
  groupBits_[1][p[0] >> 4] |= bit;
  for (std::size_t half = 0; half < kBlock; ++half) {
    // A text of one byte lets any second byte through.
    if (text.size() == 1 || (p[1] & 15) == half) groupBits_[2][half] |= bit;
    if (text.size() == 1 || (p[1] >> 4) == half) groupBits_[3][half] |= bit;
  }
}

void LiteralMatcher::Add(std::string_view text, std::uint32_t id) {
  Insert(text, id);
  MarkStarts(text);
  ++live_;
  manyTexts_ = live_ > kFewTexts;
  longest_ = std::max(longest_, text.size());
  ListFewTexts();
}

void LiteralMatcher::ListFewTexts() {
  fewTexts_.clear();
  fewAt_.fill(0);
  if (manyTexts_) return;
  for (const Entry& entry : entries_) {
    if (!entry.live) continue;
    FewText text;
    text.text = entry.text.data();
    text.length = static_cast<std::uint32_t>(entry.text.size());
    text.id = entry.id;
    for (std::size_t b = 0; b < std::min<std::size_t>(entry.text.size(), 8); ++b) {
      text.prefix |= std::uint64_t{static_cast<unsigned char>(entry.text[b])} << (8 * b);
      text.mask |= std::uint64_t{0xff} << (8 * b);
    }
    fewTexts_.push_back(text);
  }
  // By first byte, then shortest first; the texts of one length keep the order of entries_,
  // in which the entries of one text stand as they were added.
  std::stable_sort(fewTexts_.begin(), fewTexts_.end(), [](const FewText& a, const FewText& b) {
    const auto firstA = static_cast<unsigned char>(a.text[0]);
    const auto firstB = static_cast<unsigned char>(b.text[0]);
    return firstA != firstB ? firstA < firstB : a.length < b.length;
  });
  for (const FewText& text : fewTexts_) ++fewAt_[static_cast<unsigned char>(text.text[0]) + 1];
  for (std::size_t b = 1; b < fewAt_.size(); ++b) fewAt_[b] = static_cast<std::uint8_t>(fewAt_[b] + fewAt_[b - 1]);
}

void LiteralMatcher::Remove(std::string_view text, std::uint32_t id) {
  std::uint32_t node = 0;
  for (const char ch : text) {
    node = Child(node, static_cast<unsigned char>(ch));
    if (node == 0) return;
  }
  for (std::uint32_t* link = &nodes_[node].first; *link != kNone; link = &entries_[*link].next) {
    Entry& entry = entries_[*link];
    if (entry.id != id) continue;
    *link = entry.next;
    entry.next = kNone;
    entry.live = false;
    entry.text = std::string();
    --live_;
    manyTexts_ = live_ > kFewTexts;
    ++dead_;
    if (compactLimit_ != kNeverCompact && dead_ > std::max(compactLimit_, live_)) {
      Rebuild();
    } else {
      ListFewTexts();
    }
    return;
  }
}

void LiteralMatcher::Settle() {
  if (nodes_.size() > 1) Rebuild();
}

// Builds the trie from the live texts alone, added in sorted order: the nodes are then
// numbered depth first, and a node's only child is the node that follows it, so that a walk
// down a text reads memory in order.
void LiteralMatcher::Rebuild() {
  std::vector<Entry> entries;
  entries.reserve(live_);
  for (Entry& entry : entries_) {
    if (entry.live) entries.push_back(std::move(entry));
  }
  // Entries of one text keep the order in which they were added.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.text < b.text; });
  const std::size_t longest = longest_;
  Clear();
  longest_ = longest;
  nodes_.reserve(1 + std::accumulate(entries.begin(), entries.end(), std::size_t{0},
                                     [](std::size_t sum, const Entry& e) { return sum + e.text.size(); }));
  // The texts of one byte first, so that they can have groups of their own.
  for (const Entry& entry : entries) {
    if (entry.text.size() == 1) MarkStarts(entry.text);
  }
  for (const Entry& entry : entries) {
    Insert(entry.text, entry.id);
    if (entry.text.size() != 1) MarkStarts(entry.text);
    ++live_;
  }
  manyTexts_ = live_ > kFewTexts;
  nodes_.shrink_to_fit();
  ListFewTexts();
}

void LiteralMatcher::Clear() {
  // The memory goes back too: the trie may have been large.
  nodes_ = std::vector<Node>(1);
  root_.fill(0);
  kidBytes_ = std::vector<unsigned char>();
  kidNodes_ = std::vector<std::uint32_t>();
  deep_.Clear();
  entries_ = std::vector<Entry>();
  live_ = 0;
  dead_ = 0;
  longest_ = 0;
  manyTexts_ = false;
  shortTexts_ = 0;
  midTexts_ = 0;
  longTexts_ = 0;
  std::fill(pairStarts_.begin(), pairStarts_.end(), 0);
  std::fill(shortStarts_.begin(), shortStarts_.end(), 0);
  std::fill(midStarts_.begin(), midStarts_.end(), 0);
  std::fill(longStarts_.begin(), longStarts_.end(), 0);
  std::fill(fourStarts_.begin(), fourStarts_.end(), 0);
  std::fill(joins_.begin(), joins_.end(), 0);
  for (auto& table : groupBits_) table.fill(0);
  groupOfFirst_.fill(0);
  ownGroups_ = 0;
  sharedTurn_ = 0;
  fewTexts_.clear();
  fewAt_.fill(0);
}

}  // namespace texweave

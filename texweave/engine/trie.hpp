// SPDX-License-Identifier: MIT
#pragma once
// The texts of a matcher in a trie by their bytes, with the entries that end at each node.
// A walk from a position reports every text that begins there, shortest first; where no text
// is shorter than kDeep bytes, it may start from the node kDeep bytes down, found by those
// bytes in a table of its own, in place of the kDeep levels above it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "thresholds.hpp"

namespace texweave {

class Trie {
 public:
  struct Entry {
    std::string text;
    std::uint32_t id = 0;
    std::uint32_t next = kNone;  // the next entry that ends at the same node
    bool live = true;
  };

  // Adds `text` under `id`, after the entries of the same text. REQUIRES: `text` is not empty.
  void Insert(std::string_view text, std::uint32_t id);
  // Marks the entry of `text` under `id` removed and frees its text; false when there is none.
  bool Remove(std::string_view text, std::uint32_t id);
  // Every entry added since the last Clear, the removed ones among them, in the order of adding.
  const std::vector<Entry>& Entries() const { return entries_; }
  // Takes the entries away, for a rebuild, and clears the trie; the memory goes back too.
  std::vector<Entry> TakeEntries();
  // Whether any text was added since the last Clear.
  bool TextAdded() const { return nodes_.size() > 1; }
  void Reserve(std::size_t nodes) { nodes_.reserve(nodes); }
  void ShrinkToFit() { nodes_.shrink_to_fit(); }
  void Clear();

  // Calls found(i, id) for the texts that begin at `i`; true when a `found` that returns true
  // ended the scan. kJump: from the node kDeep bytes down, where no text is shorter.
  template <bool kJump, class Found>
  bool Walk(const unsigned char* p, std::size_t i, std::size_t n, Found& found) const;

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  // A node's only child stands in the node itself. The children of a node that has two or
  // more stand side by side in kidBytes_ and kidNodes_, in room for a power of two of them,
  // which moves to the end of the two when it is full.
  struct Node {
    std::uint32_t first = kNone;  // the first entry that ends here
    std::uint32_t child = 0;      // the only child, or where the children stand
    std::uint16_t children = 0;
    unsigned char byte = 0;  // the only child's byte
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

  std::vector<Node> nodes_ = std::vector<Node>(1);
  std::array<std::uint32_t, 256> root_{};
  std::vector<unsigned char> kidBytes_;
  std::vector<std::uint32_t> kidNodes_;
  NodeTable deep_;  // the nodes kDeep bytes down, for texts of kDeep bytes or more
  std::vector<Entry> entries_;
};

template <bool kJump, class Found>
inline bool Trie::Walk(const unsigned char* p, std::size_t i, std::size_t n, Found& found) const {
  std::uint32_t node = 0;
  std::size_t j = 0;
  if constexpr (kJump) {
    // Every text is kDeep bytes or more: the walk starts that deep.
    if (n - i < thresholds::kDeep) return false;
    node = deep_.Find(DeepKey(p + i));
    j = i + thresholds::kDeep;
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

}  // namespace texweave

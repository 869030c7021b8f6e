// SPDX-License-Identifier: MIT
#include "trie.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace texweave {

// Adds texts to the trie, removes them and empties it, with nodes and entries linked by index, not
// by pointer. Node 0 is the root and nobody's child, so 0 also means no child or an empty slot.
// Insert follows Child, links each missing node and records those kDeep bytes down in the table
// where a jumping Walk starts. Remove unlinks only the entry; its nodes stay until Clear.
void Trie::NodeTable::Insert(std::uint32_t key, std::uint32_t node) {
  // At least half the slots stay empty, so every probe ends: with 16 slots, the ninth key makes 18
  // > 16 and grows the table first.
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  std::size_t i = Home(key);
  while (slots_[i].node != 0) i = (i + 1) & mask_;
  slots_[i] = {key, node};
  ++used_;
}

void Trie::NodeTable::Grow() {
  std::vector<Slot> old(std::max<std::size_t>(16, slots_.size() * 2));
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  // Home keeps the product's top bits: 16 slots give a shift of 60, so four bits.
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

void Trie::NodeTable::Clear() {
  slots_ = std::vector<Slot>(1);
  mask_ = 0;
  shift_ = 63;
  used_ = 0;
}

void Trie::Link(std::uint32_t node, unsigned char byte, std::uint32_t child) {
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
  // A power of two means full: the third child finds 2 in a room of 2 and moves them to a room of
  // 4; the fourth fits.
  if (count == 1 || std::has_single_bit(count)) {
    // The room is full: twice as much at the end, the children so far moved into it.
    const std::size_t at = kidNodes_.size();
    kidBytes_.resize(at + 2 * count);
    kidNodes_.resize(at + 2 * count);
    if (count == 1) {
      kidBytes_[at] = parent.byte;
      kidNodes_[at] = parent.child;
    } else {
      std::copy_n(kidBytes_.begin() + parent.child, count,
                  kidBytes_.begin() + static_cast<std::ptrdiff_t>(at));
      std::copy_n(kidNodes_.begin() + parent.child, count,
                  kidNodes_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    parent.child = static_cast<std::uint32_t>(at);
  }
  kidBytes_[parent.child + count] = byte;
  kidNodes_[parent.child + count] = child;
  ++parent.children;
}

void Trie::Insert(std::string_view text, std::uint32_t id) {
  std::uint32_t node = 0;
  for (std::size_t depth = 0; depth < text.size(); ++depth) {
    const auto c = static_cast<unsigned char>(text[depth]);
    std::uint32_t child = Child(node, c);
    if (child == 0) {
      child = static_cast<std::uint32_t>(nodes_.size());
      nodes_.emplace_back();
      Link(node, c, child);
      if (depth + 1 == thresholds::kDeep)
        deep_.Insert(DeepKey(reinterpret_cast<const unsigned char*>(text.data())), child);
    }
    node = child;
  }
  // Entries of one text report in the order in which they were added.
  std::uint32_t* link = &nodes_[node].first;
  while (*link != kNone) link = &entries_[*link].next;
  *link = static_cast<std::uint32_t>(entries_.size());
  // `link` may point into entries_, so it is written before push_back can move them.
  Entry entry;
  entry.text.assign(text);
  entry.id = id;
  entries_.push_back(std::move(entry));
}

bool Trie::Remove(std::string_view text, std::uint32_t id) {
  std::uint32_t node = 0;
  for (const char ch : text) {
    node = Child(node, static_cast<unsigned char>(ch));
    if (node == 0) return false;
  }
  for (std::uint32_t* link = &nodes_[node].first; *link != kNone; link = &entries_[*link].next) {
    Entry& entry = entries_[*link];
    // Under a repeated id, one call removes only the oldest entry.
    if (entry.id != id) continue;
    *link = entry.next;
    // The entry keeps its place, since the others are linked by index.
    entry.next = kNone;
    entry.live = false;
    entry.text = std::string();
    return true;
  }
  return false;
}

std::vector<Trie::Entry> Trie::TakeEntries() {
  std::vector<Entry> entries = std::move(entries_);
  Clear();
  return entries;
}

void Trie::Clear() {
  // The memory goes back too: the trie may have been large.
  nodes_ = std::vector<Node>(1);
  // With node 0 remade above, the next node gets index 1.
  root_.fill(0);
  kidBytes_ = std::vector<unsigned char>();
  kidNodes_ = std::vector<std::uint32_t>();
  deep_.Clear();
  entries_ = std::vector<Entry>();
}

}  // namespace texweave

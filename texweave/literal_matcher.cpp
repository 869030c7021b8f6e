// SPDX-License-Identifier: MIT
#include "literal_matcher.hpp"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

namespace texweave {

void LiteralMatcher::Edges::Insert(std::uint32_t node, unsigned char byte, std::uint32_t child) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const std::uint64_t key = Key(node, byte);
  std::size_t i = Home(key);
  while (slots_[i].key != 0) i = (i + 1) & mask_;
  slots_[i] = {key, child};
  ++used_;
}

void LiteralMatcher::Edges::Grow() {
  std::vector<Slot> old(std::max<std::size_t>(16, slots_.size() * 2));
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  shift_ = 64 - std::countr_zero(slots_.size());
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.key == 0) continue;
    std::size_t i = Home(slot.key);
    while (slots_[i].key != 0) i = (i + 1) & mask_;
    slots_[i] = slot;
    ++used_;
  }
}

void LiteralMatcher::Edges::Clear() {
  slots_ = std::vector<Slot>(1);
  mask_ = 0;
  shift_ = 63;
  used_ = 0;
}

LiteralMatcher::LiteralMatcher(std::size_t compactLimit) : compactLimit_(compactLimit) {}

// A node's only child stands in the node itself; the table holds the children of the nodes
// that have two or more.
void LiteralMatcher::Link(std::uint32_t node, unsigned char byte, std::uint32_t child) {
  if (node == 0) {
    root_[byte] = child;
    return;
  }
  Node& parent = nodes_[node];
  if (parent.children == 0) {
    parent.onlyChild = child;
    parent.onlyByte = byte;
    parent.children = 1;
    return;
  }
  if (parent.children == 1) {
    edges_.Insert(node, parent.onlyByte, parent.onlyChild);
    parent.children = 2;
  }
  edges_.Insert(node, byte, child);
}

void LiteralMatcher::Insert(std::string_view text, std::uint32_t id) {
  std::uint32_t node = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    std::uint32_t child = Child(node, c);
    if (child == 0) {
      child = static_cast<std::uint32_t>(nodes_.size());
      nodes_.emplace_back();
      Link(node, c, child);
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

void LiteralMatcher::MarkStarts(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (text.size() == 1) {
    for (unsigned second = 0; second < 256; ++second) {
      Set(pairStarts_, Pair(p[0], static_cast<unsigned char>(second)));
    }
  } else {
    Set(pairStarts_, Pair(p[0], p[1]));
  }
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
}

void LiteralMatcher::Add(std::string_view text, std::uint32_t id) {
  Insert(text, id);
  MarkStarts(text);
  ++live_;
  manyTexts_ = live_ > kFewTexts;
  longest_ = std::max(longest_, text.size());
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
    if (compactLimit_ != kNeverCompact && dead_ > std::max(compactLimit_, live_)) Rebuild();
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
  for (const Entry& entry : entries) {
    Insert(entry.text, entry.id);
    MarkStarts(entry.text);
    ++live_;
  }
  manyTexts_ = live_ > kFewTexts;
  nodes_.shrink_to_fit();
}

void LiteralMatcher::Clear() {
  // The memory goes back too: the trie may have been large.
  nodes_ = std::vector<Node>(1);
  root_.fill(0);
  edges_.Clear();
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
  std::fill(joins_.begin(), joins_.end(), 0);
}

}  // namespace texweave

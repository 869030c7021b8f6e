#include "literal_matcher.hpp"

#include <algorithm>
#include <bit>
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
  slots_.assign(1, Slot{});
  mask_ = 0;
  shift_ = 63;
  used_ = 0;
}

void LiteralMatcher::Trie::Insert(std::string_view text, std::uint32_t id) {
  std::uint32_t node = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    std::uint32_t child = Child(node, c);
    if (child == 0) {
      child = static_cast<std::uint32_t>(nodes.size());
      Node made;
      made.parent = node;
      made.depth = nodes[node].depth + 1;
      made.byte = c;
      nodes.push_back(made);
      if (node == 0) {
        root[c] = child;
      } else {
        edges.Insert(node, c, child);
      }
    }
    node = child;
  }
  Entry entry;
  entry.text.assign(text);
  entry.id = id;
  // Entries of one text report in the order in which they were added.
  std::uint32_t* link = &nodes[node].first;
  while (*link != kNone) link = &entries[*link].next;
  *link = static_cast<std::uint32_t>(entries.size());
  entries.push_back(std::move(entry));
}

bool LiteralMatcher::Trie::Unlink(std::string_view text, std::uint32_t id) {
  std::uint32_t node = 0;
  for (const char ch : text) {
    node = Child(node, static_cast<unsigned char>(ch));
    if (node == 0) return false;
  }
  for (std::uint32_t* link = &nodes[node].first; *link != kNone; link = &entries[*link].next) {
    Entry& entry = entries[*link];
    if (entry.id != id) continue;
    *link = entry.next;
    entry.next = kNone;
    entry.live = false;
    entry.text = std::string();
    ++dead;
    return true;
  }
  return false;
}

// Failure and output links in order of depth, so that a node's parent and every shorter
// suffix are linked before it.
void LiteralMatcher::Trie::BuildLinks() {
  std::vector<std::uint32_t> order(nodes.size() - 1);
  for (std::uint32_t i = 1; i < nodes.size(); ++i) order[i - 1] = i;
  std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
    return nodes[a].depth < nodes[b].depth;
  });
  for (const std::uint32_t v : order) {
    Node& node = nodes[v];
    std::uint32_t fail = 0;
    if (node.parent != 0) {
      for (std::uint32_t f = nodes[node.parent].fail;; f = nodes[f].fail) {
        if (const std::uint32_t next = Child(f, node.byte)) {
          fail = next;
          break;
        }
        if (f == 0) break;
      }
    }
    node.fail = fail;
    node.out = nodes[fail].first != kNone ? fail : nodes[fail].out;
  }
}

void LiteralMatcher::Trie::Clear() {
  nodes.assign(1, Node{});
  root.fill(0);
  edges.Clear();
  entries.clear();
  dead = 0;
}

LiteralMatcher::LiteralMatcher(std::size_t freshLimit) : freshLimit_(freshLimit) {}

void LiteralMatcher::MarkWindows(std::string_view text) {
  const auto first = static_cast<unsigned char>(text[0]);
  const auto set = [this](std::uint32_t key) { windows_[key >> 6] |= std::uint64_t{1} << (key & 63); };
  if (text.size() == 1) {
    for (std::uint32_t second = 0; second < 256; ++second) set(first | second << 8);
  } else {
    set(first | static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8);
  }
}

void LiteralMatcher::Add(std::string_view text, std::uint32_t id) {
  fresh_.Insert(text, id);
  MarkWindows(text);
  ++live_;
  longest_ = std::max(longest_, text.size());
  quietScans_ = 0;
  if (freshLimit_ != kNeverMerge &&
      fresh_.nodes.size() > std::max(freshLimit_, settled_.nodes.size())) {
    Rebuild();
  }
}

void LiteralMatcher::Remove(std::string_view text, std::uint32_t id) {
  if (!fresh_.Unlink(text, id) && !settled_.Unlink(text, id)) return;
  --live_;
  quietScans_ = 0;
  // Removed texts keep their nodes until the next rebuild; it comes once they are as many as
  // the live ones, so removals stay linear too.
  if (freshLimit_ != kNeverMerge && settled_.dead + fresh_.dead > std::max(freshLimit_, live_)) {
    Rebuild();
  }
}

void LiteralMatcher::Settle() {
  if (freshLimit_ != kNeverMerge && fresh_.entries.size() != 0) Rebuild();
}

void LiteralMatcher::NoteScan() {
  if (fresh_.entries.size() == 0 || freshLimit_ == kNeverMerge) return;
  if (++quietScans_ > settled_.nodes.size() + fresh_.nodes.size()) Rebuild();
}

void LiteralMatcher::Rebuild() {
  std::vector<Entry> entries;
  entries.reserve(live_);
  // Settled entries were added before fresh ones; each trie keeps its own order.
  for (Trie* trie : {&settled_, &fresh_}) {
    for (Entry& entry : trie->entries) {
      if (entry.live) entries.push_back(std::move(entry));
    }
  }
  settled_.Clear();
  fresh_.Clear();
  std::fill(windows_.begin(), windows_.end(), 0);
  for (const Entry& entry : entries) {
    settled_.Insert(entry.text, entry.id);
    MarkWindows(entry.text);
  }
  settled_.BuildLinks();
  quietScans_ = 0;
}

void LiteralMatcher::Clear() {
  settled_.Clear();
  fresh_.Clear();
  std::fill(windows_.begin(), windows_.end(), 0);
  live_ = 0;
  longest_ = 0;
  quietScans_ = 0;
}

}  // namespace texweave

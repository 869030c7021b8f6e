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
  slots_ = std::vector<Slot>(1);
  mask_ = 0;
  shift_ = 63;
  used_ = 0;
}

// A node's only child stands in the node itself; the table holds the children of the nodes
// that have two or more.
void LiteralMatcher::Trie::Link(std::uint32_t node, unsigned char byte, std::uint32_t child) {
  Node& parent = nodes[node];
  if (parent.children == 0) {
    parent.onlyChild = child;
    parent.onlyByte = byte;
    parent.children = 1;
    return;
  }
  if (parent.children == 1) {
    edges.Insert(node, parent.onlyByte, parent.onlyChild);
    parent.children = 2;
  }
  edges.Insert(node, byte, child);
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
        Link(node, c, child);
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

void LiteralMatcher::Trie::Renumber() {
  // A counting sort by depth; the root stays 0.
  std::vector<std::uint32_t> atDepth;
  for (const Node& node : nodes) {
    if (node.depth >= atDepth.size()) atDepth.resize(node.depth + 1, 0);
    ++atDepth[node.depth];
  }
  std::uint32_t next = 0;
  for (std::uint32_t& count : atDepth) next += std::exchange(count, next);
  std::vector<std::uint32_t> number(nodes.size());
  for (std::uint32_t v = 0; v < nodes.size(); ++v) number[v] = atDepth[nodes[v].depth]++;
  std::vector<Node> renumbered(nodes.size());
  edges.Clear();
  root.fill(0);
  for (std::uint32_t v = 0; v < nodes.size(); ++v) {
    Node node = nodes[v];
    node.parent = number[node.parent];
    node.onlyChild = 0;
    node.children = 0;
    renumbered[number[v]] = node;
  }
  nodes.swap(renumbered);
  renumbered = std::vector<Node>();
  for (std::uint32_t v = 1; v < nodes.size(); ++v) {
    if (nodes[v].parent == 0) {
      root[nodes[v].byte] = v;
    } else {
      Link(nodes[v].parent, nodes[v].byte, v);
    }
  }
}

// Failure and output links in order of depth, so that a node's parent and every shorter
// suffix are linked before it.
void LiteralMatcher::Trie::BuildLinks() {
  for (std::uint32_t v = 1; v < nodes.size(); ++v) {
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

void LiteralMatcher::Trie::BuildDense(std::size_t budgetBytes) {
  // Each byte that some text holds has a class of its own; class 0 stands for the others,
  // which lead back to the root from any node. When every byte occurs, the class is the byte.
  std::array<bool, 256> used{};
  for (std::uint32_t v = 1; v < nodes.size(); ++v) used[nodes[v].byte] = true;
  std::vector<unsigned char> byteOf(1, 0);
  for (unsigned b = 0; b < 256; ++b) {
    if (used[b]) byteOf.push_back(static_cast<unsigned char>(b));
  }
  const bool everyByte = byteOf.size() == 257;
  if (everyByte) byteOf.erase(byteOf.begin());
  classOf.fill(0);
  for (std::size_t x = everyByte ? 0 : 1; x < byteOf.size(); ++x) {
    classOf[byteOf[x]] = static_cast<unsigned char>(x);
  }
  classShift = static_cast<int>(std::bit_width(byteOf.size() - 1));
  const std::size_t width = std::size_t{1} << classShift;
  denseRows = static_cast<std::uint32_t>(
      std::min<std::size_t>(nodes.size(), budgetBytes / (width * sizeof(std::uint32_t))));
  dense.assign(denseRows * width, 0);
  const auto reports = [this](std::uint32_t v) {
    return nodes[v].first != kNone || nodes[v].out != 0 ? kReports : 0;
  };
  for (std::uint32_t v = 0; v < denseRows; ++v) {
    std::uint32_t* row = &dense[std::size_t{v} << classShift];
    const std::uint32_t* failRow = v == 0 ? nullptr : &dense[std::size_t{nodes[v].fail} << classShift];
    for (std::size_t x = everyByte ? 0 : 1; x < byteOf.size(); ++x) {
      if (const std::uint32_t child = Child(v, byteOf[x])) {
        row[x] = child | reports(child);
      } else if (failRow != nullptr) {
        row[x] = failRow[x];
      }
    }
  }
}

void LiteralMatcher::Trie::Clear() {
  // The memory goes back too: a trie that has been merged away may have been large.
  nodes = std::vector<Node>(1);
  root.fill(0);
  edges.Clear();
  entries = std::vector<Entry>();
  dead = 0;
  dense = std::vector<std::uint32_t>();
  denseRows = 0;
  classShift = 0;
  classOf.fill(0);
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
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const std::uint32_t key = static_cast<unsigned char>(text[i]) |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + 1])) << 8;
    joins_[key >> 6] |= std::uint64_t{1} << (key & 63);
  }
}

void LiteralMatcher::Add(std::string_view text, std::uint32_t id) {
  fresh_.Insert(text, id);
  MarkWindows(text);
  ++live_;
  longest_ = std::max(longest_, text.size());
  quietScans_ = 0;
  if (!holding_ && freshLimit_ != kNeverMerge &&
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
  if (!holding_ && freshLimit_ != kNeverMerge &&
      settled_.dead + fresh_.dead > std::max(freshLimit_, live_)) {
    Rebuild();
  }
}

void LiteralMatcher::Settle() {
  holding_ = false;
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
  std::fill(joins_.begin(), joins_.end(), 0);
  for (const Entry& entry : entries) {
    settled_.Insert(entry.text, entry.id);
    MarkWindows(entry.text);
  }
  settled_.Renumber();
  settled_.BuildLinks();
  settled_.BuildDense(kDenseBudget);
  quietScans_ = 0;
}

void LiteralMatcher::Clear() {
  holding_ = false;
  settled_.Clear();
  fresh_.Clear();
  std::fill(windows_.begin(), windows_.end(), 0);
  std::fill(joins_.begin(), joins_.end(), 0);
  live_ = 0;
  longest_ = 0;
  quietScans_ = 0;
}

}  // namespace texweave

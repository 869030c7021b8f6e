#pragma once
// Finds every occurrence of every text of a set in one pass over a line, at a cost that does
// not grow with the number of texts.
//
// The texts live in two tries. The settled trie carries failure links (an Aho-Corasick
// automaton) and is scanned one byte a step; texts added since it was built go to a fresh
// trie, walked from every position where a text may begin. When the fresh trie outgrows the
// settled one, or has stood unchanged for as many scans as both tries have nodes, the two are
// built into one settled trie again: the rebuilds cost time linear in the texts, and adding
// texts one by one stays linear over a whole run. Removed texts stop reporting at once and are
// dropped by the next rebuild.
//
// A bit per two-byte window at which some text may begin lets a scan skip the bytes that
// start nothing, which is most of them when there are few texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace texweave {

class LiteralMatcher {
 public:
  // The fresh trie is built into the settled one once it has more nodes than this and than
  // the settled trie. kNeverMerge keeps every added text in the fresh trie.
  static constexpr std::size_t kFreshLimit = 256;
  static constexpr std::size_t kNeverMerge = ~std::size_t{0};
  explicit LiteralMatcher(std::size_t freshLimit = kFreshLimit);

  // Adds `text` under `id`; several ids may share a text. REQUIRES: `text` is not empty.
  void Add(std::string_view text, std::uint32_t id);
  // Stops reporting `text` under `id`; nothing happens when it is not there.
  void Remove(std::string_view text, std::uint32_t id);
  // Adds and removals only collect until the next Settle: for a batch of many.
  void Hold() { holding_ = true; }
  // Builds everything added so far into the settled trie (unless kNeverMerge).
  void Settle();
  // Counts one scan; a fresh trie that stays unchanged long enough is settled.
  void NoteScan();
  void Clear();

  // Whether some text holds the byte `a` followed by `b`: only then can an occurrence span
  // the boundary between them.
  bool Joins(unsigned char a, unsigned char b) const {
    const std::uint32_t key = a | static_cast<std::uint32_t>(b) << 8;
    return (joins_[key >> 6] >> (key & 63) & 1) != 0;
  }

  // The length of the longest text ever added since the last Clear.
  std::size_t LongestText() const { return longest_; }
  bool Empty() const { return live_ == 0; }

  // Calls found(start, id) for every occurrence of every text in `text`, overlapping ones
  // included. The starts of one id come in ascending order.
  template <class Found>
  void Scan(std::string_view text, Found&& found) const;

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  struct Entry {
    std::string text;
    std::uint32_t id = 0;
    std::uint32_t next = kNone;  // the next entry that ends at the same node
    bool live = true;
  };

  struct Node {
    std::uint32_t parent = 0;
    std::uint32_t fail = 0;   // the longest proper suffix that is a node (settled trie)
    std::uint32_t out = 0;    // the nearest node on the failure chain that ends a text, or 0
    std::uint32_t first = kNone;  // the first entry that ends here
    std::uint32_t depth = 0;
    std::uint32_t onlyChild = 0;  // the child, when there is exactly one
    unsigned char byte = 0;       // the byte from the parent
    unsigned char onlyByte = 0;
    unsigned char children = 0;   // 0, 1, or 2 for two or more
  };

  // Children of the nodes other than the root: (node, byte) -> child, open addressing.
  class Edges {
   public:
    std::uint32_t Find(std::uint32_t node, unsigned char byte) const {
      const std::uint64_t key = Key(node, byte);
      for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.key == key) return slot.child;
        if (slot.key == 0) return 0;
      }
    }
    void Insert(std::uint32_t node, unsigned char byte, std::uint32_t child);
    void Clear();

   private:
    struct Slot {
      std::uint64_t key = 0;  // 0: empty; a real key has a node of 1 or more
      std::uint32_t child = 0;
    };
    static std::uint64_t Key(std::uint32_t node, unsigned char byte) {
      return std::uint64_t{node} << 8 | byte;
    }
    std::size_t Home(std::uint64_t key) const {
      return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_) & mask_;
    }
    void Grow();

    std::vector<Slot> slots_ = std::vector<Slot>(1);
    std::size_t mask_ = 0;
    int shift_ = 63;
    std::size_t used_ = 0;
  };

  struct Trie {
    std::vector<Node> nodes = std::vector<Node>(1);
    std::array<std::uint32_t, 256> root{};
    Edges edges;
    std::vector<Entry> entries;
    std::size_t dead = 0;

    // The settled trie's first `denseRows` nodes (the shallowest) have a full row of moves
    // each, by byte class, failure links followed in advance; a move holds the next node,
    // with kReports set when that node ends a text or has one on its failure chain.
    std::vector<std::uint32_t> dense;
    std::uint32_t denseRows = 0;
    int classShift = 0;
    std::array<unsigned char, 256> classOf{};

    std::uint32_t Child(std::uint32_t node, unsigned char byte) const {
      if (node == 0) return root[byte];
      const Node& at = nodes[node];
      if (at.children == 1) return at.onlyByte == byte ? at.onlyChild : 0;
      return at.children == 0 ? 0 : edges.Find(node, byte);
    }
    void Insert(std::string_view text, std::uint32_t id);
    void Link(std::uint32_t node, unsigned char byte, std::uint32_t child);
    // Unlinks the live entry of `text` with `id`; false when there is none.
    bool Unlink(std::string_view text, std::uint32_t id);
    // Numbers the nodes in order of depth, so that the shallowest come first.
    void Renumber();
    // REQUIRES: numbered in order of depth.
    void BuildLinks();
    void BuildDense(std::size_t budgetBytes);
    void Clear();
  };

  static constexpr std::uint32_t kReports = std::uint32_t{1} << 31;
  // The most memory that the dense rows may take.
  static constexpr std::size_t kDenseBudget = std::size_t{8} << 20;

  // The first position at or after `i` at which a text may begin, or `n`.
  std::size_t NextStart(const unsigned char* p, std::size_t i, std::size_t n) const;
  void MarkWindows(std::string_view text);
  void Rebuild();
  template <class Found>
  static void Report(const Trie& trie, std::uint32_t node, std::size_t end, Found& found);

  std::size_t freshLimit_;
  Trie settled_;
  Trie fresh_;
  std::size_t live_ = 0;
  std::size_t longest_ = 0;
  std::size_t quietScans_ = 0;
  bool holding_ = false;
  std::vector<std::uint64_t> windows_ = std::vector<std::uint64_t>((1 << 16) / 64);
  std::vector<std::uint64_t> joins_ = std::vector<std::uint64_t>((1 << 16) / 64);
};

template <class Found>
inline void LiteralMatcher::Report(const Trie& trie, std::uint32_t node, std::size_t end,
                                   Found& found) {
  for (std::uint32_t at = node; at != 0; at = trie.nodes[at].out) {
    const Node& hit = trie.nodes[at];
    for (std::uint32_t e = hit.first; e != kNone; e = trie.entries[e].next) {
      found(end - hit.depth, trie.entries[e].id);
    }
  }
}

inline std::size_t LiteralMatcher::NextStart(const unsigned char* p, std::size_t i,
                                             std::size_t n) const {
  const std::uint64_t* bits = windows_.data();
  const auto hit = [bits, p](std::size_t at) {
    const std::uint32_t key = p[at] | static_cast<std::uint32_t>(p[at + 1]) << 8;
    return bits[key >> 6] >> (key & 63) & 1;
  };
  // Four windows a step, with one branch for all four; most windows start nothing.
  for (; i + 4 < n; i += 4) {
    if ((hit(i) | hit(i + 1) | hit(i + 2) | hit(i + 3)) != 0) break;
  }
  for (; i + 1 < n; ++i) {
    if (hit(i) != 0) return i;
  }
  // The last byte's window is the byte alone, read as the byte and a NUL.
  if (i + 1 == n && (bits[p[i] >> 6] >> (p[i] & 63) & 1) != 0) return i;
  return n;
}

template <class Found>
void LiteralMatcher::Scan(std::string_view text, Found&& found) const {
  if (live_ == 0) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  if (settled_.entries.size() > settled_.dead) {
    const Trie& trie = settled_;
    std::uint32_t state = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (state == 0) {
        i = NextStart(p, i, n);
        if (i == n) break;
      }
      const unsigned char c = p[i];
      for (;;) {
        if (state < trie.denseRows) {
          const std::uint32_t move =
              trie.dense[static_cast<std::size_t>(state) << trie.classShift | trie.classOf[c]];
          state = move & ~kReports;
          if ((move & kReports) != 0) Report(trie, state, i + 1, found);
          break;
        }
        if (const std::uint32_t next = trie.Child(state, c)) {
          state = next;
          Report(trie, state, i + 1, found);
          break;
        }
        state = trie.nodes[state].fail;
      }
    }
  }
  if (fresh_.entries.size() > fresh_.dead) {
    const Trie& trie = fresh_;
    for (std::size_t i = NextStart(p, 0, n); i < n; i = NextStart(p, i + 1, n)) {
      std::uint32_t node = trie.root[p[i]];
      for (std::size_t j = i + 1; node != 0; ++j) {
        // Fresh nodes have no failure links: report each node's own entries only.
        for (std::uint32_t e = trie.nodes[node].first; e != kNone; e = trie.entries[e].next) {
          found(i, trie.entries[e].id);
        }
        if (j == n) break;
        node = trie.Child(node, p[j]);
      }
    }
  }
}

}  // namespace texweave

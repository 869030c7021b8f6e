// SPDX-License-Identifier: MIT
#include "literal_matcher.hpp"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace texweave {

LiteralMatcher::LiteralMatcher(std::size_t compactLimit)
    : compactLimit_(compactLimit), look_(&ChosenLook()) {}

void LiteralMatcher::Mark(std::string_view text) {
  starts_.Mark(text);
  few_.Mark(text);
}

void LiteralMatcher::ListFewTexts() {
  if (ManyTexts()) {
    few_.Unlist();
  } else {
    few_.List(trie_.Entries());
  }
}

void LiteralMatcher::Add(std::string_view text, std::uint32_t id) {
  trie_.Insert(text, id);
  Mark(text);
  ++live_;
  longest_ = std::max(longest_, text.size());
  ListFewTexts();
}

void LiteralMatcher::Remove(std::string_view text, std::uint32_t id) {
  if (!trie_.Remove(text, id)) return;
  --live_;
  ++dead_;
  if (compactLimit_ != kNeverCompact && dead_ > std::max(compactLimit_, live_)) {
    Rebuild();
  } else {
    ListFewTexts();
  }
}

void LiteralMatcher::Settle() {
  if (trie_.HasNodes()) Rebuild();
}

// Builds the trie from the live texts alone, added in sorted order: the nodes are then
// numbered depth first, and a node's only child is the node that follows it, so that a walk
// down a text reads memory in order.
void LiteralMatcher::Rebuild() {
  std::vector<Trie::Entry> entries;
  entries.reserve(live_);
  for (Trie::Entry& entry : trie_.TakeEntries()) {
    if (entry.live) entries.push_back(std::move(entry));
  }
  // Entries of one text keep the order in which they were added.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Trie::Entry& a, const Trie::Entry& b) { return a.text < b.text; });
  const std::size_t longest = longest_;
  Clear();
  longest_ = longest;
  trie_.Reserve(1 + std::accumulate(entries.begin(), entries.end(), std::size_t{0},
                                    [](std::size_t sum, const Trie::Entry& e) { return sum + e.text.size(); }));
  // The texts of one byte first, so that they can have groups of their own.
  for (const Trie::Entry& entry : entries) {
    if (entry.text.size() == 1) Mark(entry.text);
  }
  for (const Trie::Entry& entry : entries) {
    trie_.Insert(entry.text, entry.id);
    if (entry.text.size() != 1) Mark(entry.text);
    ++live_;
  }
  trie_.ShrinkToFit();
  ListFewTexts();
}

void LiteralMatcher::Clear() {
  trie_.Clear();
  starts_.Clear();
  few_.Clear();
  live_ = 0;
  dead_ = 0;
  longest_ = 0;
}

}  // namespace texweave

// SPDX-License-Identifier: MIT
#include "literal_matcher.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace texweave {

LiteralMatcher::LiteralMatcher(std::size_t compactLimit)
    : compactLimit_(compactLimit), look_(&ChosenLook()) {}

void LiteralMatcher::ListFewTexts() const {
  few_.List(trie_.Entries());
  listed_ = true;
}

void LiteralMatcher::Add(std::string_view text, std::uint32_t id) {
  trie_.Insert(text, id);
  rare_.Add(text);
  // In-line definitions may bring more texts of one length than its start table is for.
  if (!starts_.Mark(text)) starts_.Regrow(trie_.Entries());
  ++live_;
  longest_ = std::max(longest_, text.size());
  settled_ = false;
  listed_ = false;
}

void LiteralMatcher::Remove(std::string_view text, std::uint32_t id) {
  if (!trie_.Remove(text, id)) return;
  rare_.Remove(text);
  --live_;
  ++dead_;
  settled_ = false;
  if (compactLimit_ != kNeverCompact && dead_ > std::max(compactLimit_, live_)) {
    Rebuild();
  } else {
    listed_ = false;
  }
}

void LiteralMatcher::Settle() {
  if (!settled_ && trie_.TextAdded()) Rebuild();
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
  // The trie is empty now; the other tables are given back and made anew at their sizes.
  starts_.Clear();
  few_.Clear();
  live_ = 0;
  dead_ = 0;
  std::size_t bytes = 0;
  std::size_t midTexts = 0;
  std::size_t longTexts = 0;
  for (const Trie::Entry& entry : entries) {
    bytes += entry.text.size();
    if (entry.text.size() >= thresholds::kLongPrefix) {
      ++longTexts;
    } else if (entry.text.size() >= thresholds::kMidPrefix) {
      ++midTexts;
    }
  }
  trie_.Reserve(1 + bytes);
  // Start tables the size for the live texts, which therefore never ask to grow below.
  starts_.Reserve(midTexts, longTexts);
  for (const Trie::Entry& entry : entries) {
    trie_.Insert(entry.text, entry.id);
    static_cast<void>(starts_.Mark(entry.text));
    ++live_;
  }
  trie_.ShrinkToFit();
  settled_ = true;
  listed_ = false;
}

void LiteralMatcher::Clear() {
  trie_.Clear();
  starts_.Clear();
  few_.Clear();
  rare_.Clear();
  live_ = 0;
  dead_ = 0;
  longest_ = 0;
  settled_ = true;
  listed_ = false;
}

}  // namespace texweave

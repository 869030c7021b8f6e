// SPDX-License-Identifier: MIT
#include "few_texts.hpp"

namespace texweave {

std::size_t FewTexts::PassingPairs(std::size_t group, std::string_view text) const {
  const auto bit = static_cast<unsigned char>(1U << group);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t pairs = 1;
  for (std::size_t k = 0; k < 4; ++k) {
    std::size_t halves = 0;
    for (std::size_t half = 0; half < 16; ++half) {
      bool marked = (groups_.bits[k][half] & bit) != 0;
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

void FewTexts::Mark(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (text.size() == 1) groups_.oneByte[p[0]] = true;
  // A new first byte joins the group whose passing pairs, the pairs of halves its tables let
  // through, grow the least with this text's: a text of one byte, which lets every second
  // byte through its group, thus seldom shares one while another is nearly empty.
  unsigned char& group = groupOfFirst_[p[0]];
  if (group == 0) {
    std::size_t best = 0;
    std::size_t leastGrowth = ~std::size_t{0};
    for (std::size_t g = 0; g < kGroups; ++g) {
      const std::size_t growth = PassingPairs(g, text) - PassingPairs(g, {});
      if (growth < leastGrowth) {
        best = g;
        leastGrowth = growth;
      }
    }
    group = static_cast<unsigned char>(best + 1);
  }
  const auto bit = static_cast<unsigned char>(1U << (group - 1));
  groups_.bits[0][p[0] & 15] |= bit;
  groups_.bits[1][p[0] >> 4] |= bit;
  for (std::size_t half = 0; half < 16; ++half) {
    // A text of one byte lets any second byte through.
    if (text.size() == 1 || (p[1] & 15) == half) groups_.bits[2][half] |= bit;
    if (text.size() == 1 || (p[1] >> 4) == half) groups_.bits[3][half] |= bit;
  }
}

void FewTexts::List(const std::vector<Trie::Entry>& entries) {
  Unlist();
  for (const Trie::Entry& entry : entries) {
    if (!entry.live) continue;
    Text text;
    text.text = entry.text.data();
    text.length = static_cast<std::uint32_t>(entry.text.size());
    text.id = entry.id;
    for (std::size_t b = 0; b < std::min<std::size_t>(entry.text.size(), 8); ++b) {
      text.prefix |= std::uint64_t{static_cast<unsigned char>(entry.text[b])} << (8 * b);
      text.mask |= std::uint64_t{0xff} << (8 * b);
    }
    texts_.push_back(text);
  }
  // By first byte, then shortest first; the texts of one length keep the order of the
  // entries, in which the entries of one text stand as they were added.
  std::stable_sort(texts_.begin(), texts_.end(), [](const Text& a, const Text& b) {
    const auto firstA = static_cast<unsigned char>(a.text[0]);
    const auto firstB = static_cast<unsigned char>(b.text[0]);
    return firstA != firstB ? firstA < firstB : a.length < b.length;
  });
  for (const Text& text : texts_) ++at_[static_cast<unsigned char>(text.text[0]) + 1];
  for (std::size_t b = 1; b < at_.size(); ++b)
    at_[b] = static_cast<std::uint8_t>(at_[b] + at_[b - 1]);
}

void FewTexts::Unlist() {
  texts_.clear();
  at_.fill(0);
}

void FewTexts::Clear() {
  groups_ = GroupTables{};
  groupOfFirst_.fill(0);
  Unlist();
}

}  // namespace texweave

// SPDX-License-Identifier: MIT
#include "few_texts.hpp"

#include <array>
#include <bit>
#include <cstdint>

namespace texweave {

std::size_t FewTexts::LeastGrowingGroup(std::string_view text) const {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  // Bit h of halves[k][g]: table k lets the half h through group g.
  std::array<std::array<std::uint32_t, kGroups>, 4> halves{};
  for (std::size_t k = 0; k < 4; ++k) {
    for (std::size_t half = 0; half < 16; ++half) {
      for (unsigned bits = groups_.bits[k][half]; bits != 0; bits &= bits - 1) {
        halves[k][static_cast<std::size_t>(std::countr_zero(bits))] |= 1U << half;
      }
    }
  }
  // The halves of the text's first two bytes; a text of one byte lets any second byte through.
  const std::uint32_t own[4] = {1U << (p[0] & 15), 1U << (p[0] >> 4),
                                text.size() == 1 ? 0xffffU : 1U << (p[1] & 15),
                                text.size() == 1 ? 0xffffU : 1U << (p[1] >> 4)};
  std::size_t best = 0;
  std::size_t leastGrowth = ~std::size_t{0};
  for (std::size_t g = 0; g < kGroups; ++g) {
    std::size_t before = 1;
    std::size_t after = 1;
    for (std::size_t k = 0; k < 4; ++k) {
      before *= static_cast<std::size_t>(std::popcount(halves[k][g]));
      after *= static_cast<std::size_t>(std::popcount(halves[k][g] | own[k]));
    }
    if (after - before < leastGrowth) {
      best = g;
      leastGrowth = after - before;
    }
  }
  return best;
}

void FewTexts::Mark(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (text.size() == 1) groups_.oneByte[p[0]] = true;
  // A new first byte joins the group that grows the least with it: a text of one byte, which
  // lets every second byte through its group, thus seldom shares one while another is nearly
  // empty.
  unsigned char& group = groupOfFirst_[p[0]];
  if (group == 0) group = static_cast<unsigned char>(LeastGrowingGroup(text) + 1);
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

// SPDX-License-Identifier: MIT
#include "few_texts.hpp"

#include <array>
#include <bit>
#include <cstdint>

namespace texweave {

namespace {

using Halves = std::array<std::uint16_t, 6>;

// The three-byte strings that a group with these halves lets through.
std::uint64_t Strings(const Halves& halves) {
  std::uint64_t strings = 1;
  for (const std::uint16_t bits : halves) {
    strings *= static_cast<std::uint64_t>(std::popcount(bits));
  }
  return strings;
}

Halves Join(Halves a, const Halves& b) {
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<std::uint16_t>(a[k] | b[k]);
  return a;
}

}  // namespace

void FewTexts::Group() {
  groups_ = GroupTables{};
  // A byte below 128 that begins texts of one byte alone goes into the look's set of such
  // bytes, which takes no group.
  std::array<bool, 256> single{};
  for (const Text& text : texts_) {
    const auto first = static_cast<unsigned char>(text.text[0]);
    single[first] =
        first < 128 && at_[first + 1] - at_[first] != 0 && texts_[at_[first + 1] - 1u].length == 1;
  }
  for (unsigned byte = 0; byte < 128; ++byte) {
    if (!single[byte]) continue;
    groups_.byteSet = true;
    groups_.bits[6][byte & 15] |= static_cast<unsigned char>(1U << (byte >> 4));
    groups_.bits[7][byte >> 4] |= static_cast<unsigned char>(1U << (byte >> 4));
  }
  // The halves of each other first byte's texts; a text marks every half where it has no byte.
  std::vector<unsigned char> firsts;
  std::vector<Halves> own;
  for (const Text& text : texts_) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.text);
    if (single[p[0]]) continue;
    if (firsts.empty() || firsts.back() != p[0]) {
      firsts.push_back(p[0]);
      own.emplace_back();
    }
    Halves& halves = own.back();
    for (std::size_t b = 0; b < 3; ++b) {
      const bool has = b < text.length;
      halves[2 * b] |= has ? static_cast<std::uint16_t>(1U << (p[b] & 15)) : 0xffffU;
      halves[2 * b + 1] |= has ? static_cast<std::uint16_t>(1U << (p[b] >> 4)) : 0xffffU;
    }
  }
  std::vector<std::size_t> groupOf(firsts.size());
  std::array<Halves, kGroups> halves{};
  // What first byte f costs in `group`: the strings the group comes to let through more.
  const auto growth = [&](std::size_t f, std::size_t group) {
    return Strings(Join(halves[group], own[f])) - Strings(halves[group]);
  };
  // Each first byte, in the order of the bytes, to the group it grows the least (an empty one
  // by the first byte's own strings); then moves while one lets fewer strings through.
  for (std::size_t f = 0; f < firsts.size(); ++f) {
    std::size_t best = 0;
    for (std::size_t g = 1; g < kGroups; ++g) {
      if (growth(f, g) < growth(f, best)) best = g;
    }
    groupOf[f] = best;
    halves[best] = Join(halves[best], own[f]);
  }
  for (std::size_t sweep = 0; sweep < thresholds::kGroupingSweeps; ++sweep) {
    bool moved = false;
    for (std::size_t f = 0; f < firsts.size(); ++f) {
      const std::size_t from = groupOf[f];
      Halves left{};
      for (std::size_t other = 0; other < firsts.size(); ++other) {
        if (other != f && groupOf[other] == from) left = Join(left, own[other]);
      }
      std::size_t best = from;
      std::uint64_t least = Strings(halves[from]) - Strings(left);  // what staying costs
      for (std::size_t g = 0; g < kGroups; ++g) {
        if (g != from && growth(f, g) < least) {
          best = g;
          least = growth(f, g);
        }
      }
      if (best == from) continue;
      groupOf[f] = best;
      halves[from] = left;
      halves[best] = Join(halves[best], own[f]);
      moved = true;
    }
    if (!moved) break;
  }
  for (std::size_t g = 0; g < kGroups; ++g) {
    const auto bit = static_cast<unsigned char>(1U << g);
    for (std::size_t k = 0; k < 6; ++k) {
      for (std::size_t half = 0; half < 16; ++half) {
        if ((halves[g][k] >> half & 1U) != 0) groups_.bits[k][half] |= bit;
      }
    }
  }
  for (const Text& text : texts_) {
    if (text.length == 1) groups_.oneByte[static_cast<unsigned char>(text.text[0])] = true;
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
  Group();
}

void FewTexts::Unlist() {
  texts_.clear();
  at_.fill(0);
}

void FewTexts::Clear() {
  groups_ = GroupTables{};
  Unlist();
}

}  // namespace texweave

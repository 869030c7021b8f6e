// SPDX-License-Identifier: MIT
#include "few_texts.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace texweave {

namespace {

using Halves = std::array<std::uint16_t, 6>;

// The bits of a table's halves, counted without a library call where the processor has no
// instruction for it.
std::uint64_t Count(std::uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x5555U);
  bits = (bits & 0x3333U) + ((bits >> 2) & 0x3333U);
  bits = (bits + (bits >> 4)) & 0x0f0fU;
  return (bits + (bits >> 8)) & 0x1fU;
}

// The three-byte strings that a group with these halves lets through.
std::uint64_t Strings(const Halves& halves) {
  std::uint64_t strings = 1;
  for (const std::uint16_t bits : halves) strings *= Count(bits);
  return strings;
}

Halves Join(Halves a, const Halves& b) {
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<std::uint16_t>(a[k] | b[k]);
  return a;
}

}  // namespace

void FewTexts::Share(std::span<const unsigned char> firsts, std::span<const Halves> own) {
  std::array<std::size_t, thresholds::kMostFewTexts> groupOf{};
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
  groupOf_.fill(0);
  for (std::size_t f = 0; f < firsts.size(); ++f) {
    groupOf_[firsts[f]] = static_cast<unsigned char>(groupOf[f] + 1);
  }
}

void FewTexts::Group() {
  Marks marks;
  const auto mark = [](std::array<std::uint64_t, 4>& set, unsigned char byte) {
    set[byte / 64] |= std::uint64_t{1} << (byte % 64);
  };
  // A byte below 128 that begins texts of one byte alone goes into the look's set of such
  // bytes, which takes no group.
  for (const Text& text : texts_) {
    if (text.length != 1) continue;
    const auto first = static_cast<unsigned char>(text.text[0]);
    mark(marks.oneByte, first);
    // The byte's texts stand shortest first: its last is one byte long too.
    if (first < 128 && texts_[at_[first + 1] - 1u].length == 1) mark(marks.singles, first);
  }
  const auto single = [&](unsigned char byte) {
    return (marks.singles[byte / 64] >> (byte % 64) & 1U) != 0;
  };
  // The halves of each other first byte's texts; a text marks every half where it has no byte.
  std::array<unsigned char, thresholds::kMostFewTexts> firstBytes;
  std::array<Halves, thresholds::kMostFewTexts> ownHalves;
  std::size_t count = 0;
  for (const Text& text : texts_) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.text);
    if (single(p[0])) continue;
    if (count == 0 || firstBytes[count - 1] != p[0]) {
      firstBytes[count] = p[0];
      ownHalves[count++] = Halves{};
    }
    Halves& halves = ownHalves[count - 1];
    for (std::size_t b = 0; b < 3; ++b) {
      const bool has = b < text.length;
      const unsigned low = has ? 1U << (p[b] & 15) : 0xffffU;
      const unsigned high = has ? 1U << (p[b] >> 4) : 0xffffU;
      halves[2 * b] = static_cast<std::uint16_t>(halves[2 * b] | low);
      halves[2 * b + 1] = static_cast<std::uint16_t>(halves[2 * b + 1] | high);
    }
  }
  // While the texts begin with the same bytes, as when in-line definitions come and go, the
  // groups stay as they were given out; new first bytes share them out anew.
  const std::span<const unsigned char> firsts(firstBytes.data(), count);
  const std::span<const Halves> own(ownHalves.data(), count);
  std::size_t grouped = 0;
  for (const unsigned char first : firsts) grouped += groupOf_[first] != 0 ? 1 : 0;
  if (grouped != firsts.size() || grouped != grouped_) {
    Share(firsts, own);
    grouped_ = firsts.size();
  }
  for (std::size_t f = 0; f < firsts.size(); ++f) {
    Halves& group = marks.halves[groupOf_[firsts[f]] - 1u];
    group = Join(group, own[f]);
  }
  // The tables are made anew only where the marks differ from those they hold.
  if (marks == marked_) return;
  marked_ = marks;
  groups_ = GroupTables{};
  for (std::size_t g = 0; g < kGroups; ++g) {
    const auto bit = static_cast<unsigned char>(1U << g);
    for (std::size_t k = 0; k < 6; ++k) {
      for (unsigned bits = marks.halves[g][k]; bits != 0; bits &= bits - 1) {
        groups_.bits[k][std::countr_zero(bits)] |= bit;
      }
    }
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    const bool one = (marks.oneByte[byte / 64] >> (byte % 64) & 1U) != 0;
    const bool inSet = (marks.singles[byte / 64] >> (byte % 64) & 1U) != 0;
    groups_.oneByte[byte] = one;
    if (!inSet) continue;
    groups_.byteSet = true;
    groups_.bits[6][byte & 15] |= static_cast<unsigned char>(1U << (byte >> 4));
    groups_.bits[7][byte >> 4] |= static_cast<unsigned char>(1U << (byte >> 4));
  }
  MakeByteTables(groups_);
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
  // entries, in which the entries of one text stand as they were added. An insertion sort:
  // the texts are few, and in-line definitions list them again at every change.
  const auto before = [](const Text& a, const Text& b) {
    const auto firstA = static_cast<unsigned char>(a.text[0]);
    const auto firstB = static_cast<unsigned char>(b.text[0]);
    return firstA != firstB ? firstA < firstB : a.length < b.length;
  };
  for (std::size_t i = 1; i < texts_.size(); ++i) {
    const Text text = texts_[i];
    std::size_t at = i;
    for (; at > 0 && before(text, texts_[at - 1]); --at) texts_[at] = texts_[at - 1];
    texts_[at] = text;
  }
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
  marked_ = Marks{};
  groupOf_.fill(0);
  grouped_ = 0;
  Unlist();
}

}  // namespace texweave

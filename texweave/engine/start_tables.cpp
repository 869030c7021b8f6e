// SPDX-License-Identifier: MIT
#include "start_tables.hpp"

namespace texweave {

// Doubles from the fewest bits until there is room for `texts` or the cap is met; wanting 5000
// bits, with both limits allowing it, gives 13 bits: 8192 bits in 128 words. Earlier marks are
// lost, so the caller must mark the texts again.
void StartTables::Size(Hashed& table, std::size_t texts, int hashBits) {
  int bits = thresholds::kFewestHashBits;
  while (bits < thresholds::kMostHashBits &&
         (std::size_t{1} << bits) < texts * thresholds::kBitsPerText)
    ++bits;
  table.bits.assign((std::size_t{1} << bits) / 64, 0);
  // Shifting the hash down by this leaves its top `bits` bits, so a key never passes the table's
  // end.
  table.shift = hashBits - bits;
  table.texts = 0;
}

void StartTables::SetHashed(Hashed& table, const unsigned char* p, int hashBits,
                            std::uint32_t (*key)(const unsigned char*, int)) {
  if (table.bits.empty()) Size(table, 1, hashBits);
  // The key is taken after Size, which sets the shift it depends on.
  Set(table.bits, key(p, table.shift));
  ++table.texts;
}

// REQUIRES: `text` is not empty, as its first byte is read unchecked.
void StartTables::SetFirstPair(Bits& bits, std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (text.size() == 1) {
    for (unsigned second = 0; second < 256; ++second) {
      SetPair(bits, Pair(p[0], static_cast<unsigned char>(second)));
    }
  } else {
    SetPair(bits, Pair(p[0], p[1]));
  }
}

void StartTables::Reserve(std::size_t midTexts, std::size_t longTexts) {
  if (midTexts != 0) Size(midStarts_, midTexts, 32);
  if (longTexts != 0) Size(longStarts_, longTexts, 64);
  if (midTexts + longTexts != 0) Size(fourStarts_, midTexts + longTexts, 32);
}

// The text is marked even when the answer is false: a full table misses nothing, it only lets more
// positions through.
bool StartTables::Mark(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  SetFirstPair(pairStarts_, text);
  bool fits = true;
  if (text.size() >= thresholds::kMidPrefix) {
    SetHashed(fourStarts_, p, 32, MidKey);
    fits = !fourStarts_.Full();
  }
  if (text.size() >= thresholds::kLongPrefix) {
    SetHashed(longStarts_, p, 64, LongKey);
    fits = fits && !longStarts_.Full();
    ++longTexts_;
  } else if (text.size() >= thresholds::kMidPrefix) {
    SetHashed(midStarts_, p, 32, MidKey);
    fits = fits && !midStarts_.Full();
    ++midTexts_;
  } else {
    SetFirstPair(shortStarts_, text);
    ++shortTexts_;
  }
  // "abc" sets the pairs ab and bc; a text of one byte sets none.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) SetPair(joins_, Pair(p[i], p[i + 1]));
  return fits;
}

void StartTables::Regrow(const std::vector<Trie::Entry>& entries) {
  // All three are asked before any Size, which zeroes `texts` and would make Full answer false.
  const bool mid = midStarts_.Full();
  const bool longer = longStarts_.Full();
  const bool four = fourStarts_.Full();
  // Twice the texts that the table is for now, which is at least twice its size.
  if (mid) Size(midStarts_, 2 * midStarts_.texts, 32);
  if (longer) Size(longStarts_, 2 * longStarts_.texts, 64);
  if (four) Size(fourStarts_, 2 * fourStarts_.texts, 32);
  for (const Trie::Entry& entry : entries) {
    if (!entry.live || entry.text.size() < thresholds::kMidPrefix) continue;
    const auto* p = reinterpret_cast<const unsigned char*>(entry.text.data());
    // Only the tables just emptied are marked again; the others keep their marks, and a second
    // marking would count their texts twice.
    if (four) SetHashed(fourStarts_, p, 32, MidKey);
    if (entry.text.size() >= thresholds::kLongPrefix) {
      if (longer) SetHashed(longStarts_, p, 64, LongKey);
    } else if (mid) {
      SetHashed(midStarts_, p, 32, MidKey);
    }
  }
}

void StartTables::Clear() {
  shortTexts_ = 0;
  midTexts_ = 0;
  longTexts_ = 0;
  for (Bits* bits : {&pairStarts_, &shortStarts_, &joins_}) *bits = Bits();
  for (Hashed* table : {&midStarts_, &longStarts_, &fourStarts_}) *table = Hashed();
}

}  // namespace texweave

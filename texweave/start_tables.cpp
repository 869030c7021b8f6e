// SPDX-License-Identifier: MIT
#include "start_tables.hpp"

#include <algorithm>

namespace texweave {

// Records in bit tables which byte pairs and prefixes texts can begin with, and counts texts by
// length class. A text falls in exactly one class, while the pair and join tables take texts of
// every class. A one-character text sets all 256 pairs that begin with it.
void StartTables::Mark(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (text.size() == 1) {
    for (unsigned second = 0; second < 256; ++second) {
      Set(pairStarts_, Pair(p[0], static_cast<unsigned char>(second)));
    }
  } else {
    Set(pairStarts_, Pair(p[0], p[1]));
  }
  if (text.size() >= kMidPrefix) Set(fourStarts_, MidKey(p));
  if (text.size() >= kLongPrefix) {
    Set(longStarts_, LongKey(p));
    ++longTexts_;
  } else if (text.size() >= kMidPrefix) {
    Set(midStarts_, MidKey(p));
    ++midTexts_;
  } else if (text.size() == 1) {
    for (unsigned second = 0; second < 256; ++second) {
      Set(shortStarts_, Pair(p[0], static_cast<unsigned char>(second)));
    }
    ++shortTexts_;
  } else {
    Set(shortStarts_, Pair(p[0], p[1]));
    ++shortTexts_;
  }
  for (std::size_t i = 0; i + 1 < text.size(); ++i) Set(joins_, Pair(p[i], p[i + 1]));
}

// Texts share bits, so one text's marks cannot be withdrawn alone.
void StartTables::Clear() {
  shortTexts_ = 0;
  midTexts_ = 0;
  longTexts_ = 0;
  for (Bits* bits : {&pairStarts_, &shortStarts_, &midStarts_, &longStarts_, &fourStarts_, &joins_}) {
    std::fill(bits->begin(), bits->end(), 0);
  }
}

}  // namespace texweave

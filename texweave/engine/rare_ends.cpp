// SPDX-License-Identifier: MIT
#include "rare_ends.hpp"

namespace texweave {

bool RareEnds::Rare(unsigned char byte) {
  // Control bytes other than white space, and the marks that text and source code seldom
  // hold; letters, digits, white space, the common marks and the bytes of UTF-8 sequences
  // are common.
  if (byte == '\t' || byte == '\n' || byte == '\r') return false;
  if (byte < 0x20 || byte == 0x7f) return true;
  return byte == '@' || byte == '`' || byte == '~' || byte == '^' || byte == '$';
}

void RareEnds::Count(std::string_view text, std::uint32_t step) {
  const auto last = static_cast<unsigned char>(text.back());
  std::uint32_t& count = lastBytes_[last];
  std::size_t& ends = Rare(last) ? rareEnds_ : commonEnds_;
  if (count == 0) ++ends;
  count += step;
  if (count == 0) --ends;
  if (text.size() >= 2) lastButOne_[static_cast<unsigned char>(text[text.size() - 2])] += step;
  if (lengths_.size() <= text.size()) lengths_.resize(text.size() + 1);
  lengths_[text.size()] += step;
  decided_ = false;
}

void RareEnds::Decide() const {
  decided_ = true;
  serving_ = false;
  scanned_ = 0;
  checks_ = 0;
  // Most sets of texts have a common last byte: the choice is made at once, whatever the
  // number of texts.
  if (commonEnds_ != 0 || rareEnds_ == 0 || rareEnds_ > kMostEnds) return;
  tables_ = GroupTables{};
  unsigned groups = 0;
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (lastBytes_[byte] == 0) continue;
    // A group of its own, and any byte after it: exactly the positions of this byte pass.
    const auto bit = static_cast<unsigned char>(1U << groups++);
    tables_.bits[0][byte & 15] |= bit;
    tables_.bits[1][byte >> 4] |= bit;
    tables_.oneByte[byte] = true;
  }
  for (std::size_t half = 0; half < 16; ++half) {
    tables_.bits[2][half] = static_cast<unsigned char>((1U << groups) - 1);
    tables_.bits[3][half] = static_cast<unsigned char>((1U << groups) - 1);
  }
  for (std::size_t byte = 0; byte < 256; ++byte) beforeEnds_[byte] = lastButOne_[byte] != 0;
  distinct_.clear();
  for (std::size_t length = 1; length < lengths_.size(); ++length) {
    if (lengths_[length] != 0) distinct_.push_back(static_cast<std::uint32_t>(length));
  }
  serving_ = true;
}

void RareEnds::Tally(std::size_t bytes, std::size_t checks) const {
  scanned_ += bytes;
  checks_ += checks;
  if (scanned_ >= thresholds::kRareTrialBytes &&
      checks_ * thresholds::kRareBytesPerCheck > scanned_) {
    serving_ = false;
  }
}

void RareEnds::Clear() {
  lastBytes_.fill(0);
  lastButOne_.fill(0);
  rareEnds_ = 0;
  commonEnds_ = 0;
  lengths_ = std::vector<std::uint32_t>();
  distinct_ = std::vector<std::uint32_t>();
  starts_ = std::vector<std::uint64_t>();
  decided_ = true;
  serving_ = false;
}

}  // namespace texweave

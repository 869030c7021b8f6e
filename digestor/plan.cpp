// SPDX-License-Identifier: MIT
#include "plan.hpp"

#include <cstring>
#include <vector>

#include "expand.hpp"
#include "tool/copy_blocks.hpp"

namespace digestor {
namespace {

// An element of the text while the plan is worked out: a character of the template (0..255)
// or the placeholder of replacement k (kPlaceholder + k).
constexpr int kPlaceholder = 256;

bool IsPlaceholder(int element) { return element >= kPlaceholder; }

// Runs replacement `step` over `text`, as KitReplaceString would; false when a "$" stands so
// close before a placeholder that a value could complete a marker behind it.
bool Apply(std::vector<int>& text, int step, int& count) {
  const Step& s = kSteps[step];
  std::vector<int> out;
  out.reserve(text.size());
  count = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '$') {
      out.push_back(text[i++]);
      continue;
    }
    bool match = true;
    for (std::size_t d = 1; d < s.length; ++d) {
      if (i + d >= text.size()) {
        match = false;
        break;
      }
      if (IsPlaceholder(text[i + d])) return false;
      if (text[i + d] != static_cast<unsigned char>(s.marker[d])) match = false;
    }
    if (match) {
      out.push_back(kPlaceholder + step);
      ++count;
      i += s.length;
    } else {
      out.push_back(text[i++]);
    }
  }
  text.swap(out);
  return true;
}

}  // namespace

void MakePlan(const char* text, std::size_t length, ExpansionPlan& plan) {
  plan.usable = false;
  plan.preparedLength = length;
  std::vector<int> elements(text, text + length);
  for (int& e : elements) e = static_cast<unsigned char>(e);
  for (int step = 0; step < kStepCount; ++step) {
    if (!Apply(elements, step, plan.counts[step])) return;
  }
  // The elements become pieces: runs of template text, and placeholders.
  plan.pieceCount = 0;
  std::size_t literalLength = 0;
  for (std::size_t i = 0; i < elements.size();) {
    ExpansionPlan::Piece& piece = plan.pieces[plan.pieceCount++];
    if (IsPlaceholder(elements[i])) {
      piece = {static_cast<std::int16_t>(elements[i] - kPlaceholder), 0, 0};
      ++i;
      continue;
    }
    piece = {-1, static_cast<std::uint16_t>(literalLength), 0};
    for (; i < elements.size() && !IsPlaceholder(elements[i]); ++i) {
      plan.literal[literalLength++] = static_cast<char>(elements[i]);
      ++piece.length;
    }
  }
  plan.usable = true;
}

std::size_t ExpandByPlan(const ExpansionPlan& plan, const DataLine& line, char* out) {
  // The line's length after each replacement, as the replacements one by one would find it.
  std::size_t valueLengths[kStepCount];
  const char* values[kStepCount];
  line.Values(values, valueLengths);
  std::size_t length = plan.preparedLength;
  for (int step = 0; step < kStepCount; ++step) {
    const auto count = static_cast<std::size_t>(plan.counts[step]);
    length = length + count * valueLengths[step] - count * kSteps[step].length;
    if (length > kMaxLine) return length;
  }
  char* at = out;
  for (int i = 0; i < plan.pieceCount; ++i) {
    const ExpansionPlan::Piece& piece = plan.pieces[i];
    if (piece.step < 0) {
      at = tool::CopyBlocks<kCopyBlock>(at, plan.literal + piece.start, piece.length);
    } else if (piece.step < kFieldCount) {  // a hash text: always eight digits
      std::memcpy(at, values[piece.step], kHashTextSize - 1);
      at += kHashTextSize - 1;
    } else {  // a field or a hidden form, with a block of room behind it
      at = tool::CopyBlocks<kCopyBlock>(at, values[piece.step], valueLengths[piece.step]);
    }
  }
  *at = '\0';
  return static_cast<std::size_t>(at - out);
}

}  // namespace digestor

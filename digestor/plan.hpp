// SPDX-License-Identifier: MIT
#pragma once
// The fifteen replacements that a data line makes in the template, and a plan of their result
// worked out once per template, so that most data lines are expanded in one pass.
#include <cstddef>
#include <cstdint>

#include "limits.hpp"

namespace digestor {

struct DataLine;

// The pieces of an expanded line are copied in blocks of this many bytes (tool::CopyBlocks),
// which may run past the piece's end (the next piece, or the line's end, overwrites the
// excess): the buffers they are copied from and into keep that much room behind their text.
inline constexpr std::size_t kCopyBlock = 16;
// The room of an expanded line: 1000 characters, its NUL or line end, and a block's excess.
inline constexpr std::size_t kExpandedSize = kLineSize + kCopyBlock;

// The replacements in their order: the hash texts ("$P1#" to "$P5#"), the hidden forms
// ("$P1*" to "$P5*"), the fields ("$P1" to "$P5"). "$P1#" and "$P1*" go before "$P1", so they
// are never taken for "$P1" and a following "#" or "*".
inline constexpr int kStepCount = 3 * kFieldCount;
struct Step {
  const char* marker;
  std::size_t length;
};
inline constexpr Step kSteps[kStepCount] = {{"$P1#", 4}, {"$P2#", 4}, {"$P3#", 4}, {"$P4#", 4},
                                            {"$P5#", 4}, {"$P1*", 4}, {"$P2*", 4}, {"$P3*", 4},
                                            {"$P4*", 4}, {"$P5*", 4}, {"$P1", 3},  {"$P2", 3},
                                            {"$P3", 3},  {"$P4", 3},  {"$P5", 3}};

// The prepared template after the fifteen replacements, with each put-in text left open: a
// list of pieces, each a stretch of the template's own text or the value of one replacement.
//
// Worked out with the values as opaque placeholders, it holds for every data line whose
// fields and hidden forms that the plan puts in cannot begin a marker (no "$" in them
// followed by "P" and a digit 1 to 5, or cut off by the value's end before that is settled;
// hash texts hold no "$"; a value that is never put in cannot bring in a marker),
// provided that no "$" of the template ever stands so close before a placeholder that the
// placeholder's text could complete a marker behind it ("$P" directly before "$P1#", say).
// Then every marker that the replacements meet is template text, the same on every line.
// Templates that fail the proviso have no plan (`usable` false), and lines whose values could
// begin a marker go through the replacements one by one.
struct ExpansionPlan {
  bool usable = false;
  struct Piece {
    std::int16_t step;    // the replacement whose value stands here, or -1 for template text
    std::uint16_t start;  // template text: where it starts in `literal`
    std::uint16_t length;
  };
  Piece pieces[kLineSize];
  int pieceCount = 0;
  char literal[kLineSize + kCopyBlock];  // room behind the text for the block copies
  std::size_t preparedLength = 0;
  int counts[kStepCount] = {};  // how many markers each replacement replaces

  // Whether the plan puts in the value of replacement `step`.
  bool Uses(int step) const { return counts[step] > 0; }
};

// Works out the plan of the prepared template `text` (of `length` characters, at most 1000).
void MakePlan(const char* text, std::size_t length, ExpansionPlan& plan);

// Expands `line` by `plan` into `out` (kExpandedSize bytes, as ExpandLine does) and returns
// the length, or a value over kMaxLine when the line being expanded would grow over 1000
// characters at any step.
std::size_t ExpandByPlan(const ExpansionPlan& plan, const DataLine& line, char* out);

}  // namespace digestor

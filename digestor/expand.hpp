// SPDX-License-Identifier: MIT
#pragma once
// The expansion of the template for one data line.
#include <cstddef>

#include "hash_password.hpp"
#include "limits.hpp"
#include "plan.hpp"

namespace digestor {

// The room of a hidden form while it is escaped: the backslashes of a form of 1000 characters
// doubled, and a NUL. (The escapes are made by KITLIB's replacement routine, which is not
// told the buffer's size; a form that grows past 1000 characters is refused after the step.)
inline constexpr std::size_t kHiddenSize = 2 * kMaxLine + 1;

// The room of a line expanded by the replacements one by one, for the same reason: the worst
// single step, a line of 1000 characters made of the shortest marker, each one replaced by a
// value of 1000 characters, and a NUL. The line is refused after that step.
inline constexpr std::size_t kShortestMarker = 3;
inline constexpr std::size_t kStepwiseSize =
    kMaxLine / kShortestMarker * kMaxLine + kMaxLine % kShortestMarker + 1;
static_assert(kStepwiseSize >= kExpandedSize);

// What one data line gives the template: its fields, their hash texts and their escaped
// hidden forms.
struct DataLine {
  // Each with room behind its text for the block copies of an expansion by plan; a field
  // holds at most kLineSize bytes, its NUL included.
  char fields[kFieldCount][kLineSize + kCopyBlock];
  std::size_t fieldLengths[kFieldCount];
  char hashes[kFieldCount][kHashTextSize];
  char hidden[kFieldCount][kHiddenSize];
  std::size_t hiddenLengths[kFieldCount];

  // The texts that the replacements put in, by step (see kSteps), and their lengths.
  void Values(const char* (&values)[kStepCount], std::size_t (&lengths)[kStepCount]) const;
};

// The template after the replacements that take nothing from a data line (the backquote,
// "$Hash", "$Version", "$NewLine"); each of them keeps or shrinks the text, so they run once.
struct PreparedTemplate {
  char text[kLineSize];
  std::size_t length = 0;
  bool fits = false;  // false: the template itself is over 1000 characters
  ExpansionPlan plan;
};
void PrepareTemplate(const char* templ, PreparedTemplate& prepared);

// Hides field `index` of `line` into line.hidden[index] and escapes it: every backslash
// doubled, then a backslash put before every double quote. False when the escaped form is
// over 1000 characters (line.hidden[index] is then not usable).
// The escapes are made by KitReplaceString: when there is no memory for its scratch block,
// the run ends as KITLIB says.
bool HideField(DataLine& line, int index);

// Expands the prepared template for `line` into `out` (kStepwiseSize bytes) and returns its
// length, or, as soon as a replacement makes the line being expanded longer than 1000
// characters, that length (over kMaxLine; `out` is then not usable): by the template's plan
// where it holds, else by the replacements one by one.
std::size_t ExpandLine(const PreparedTemplate& prepared, const DataLine& line, char* out);

// Whether the template's plan holds for `line`: the template has one, and no value that the
// plan puts in could begin a marker. It reads only those values (see ExpansionPlan::Uses),
// so a line may leave the others unmade until the plan fails.
bool PlanHolds(const PreparedTemplate& prepared, const DataLine& line);

// ExpandLine by the replacements one by one, each made by KitReplaceString; every value of
// `line` is made.
std::size_t ExpandStepwise(const PreparedTemplate& prepared, const DataLine& line, char* out);

}  // namespace digestor

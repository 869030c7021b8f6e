// SPDX-License-Identifier: MIT
#include "expand.hpp"

#include <algorithm>
#include <cstring>

#include "digestor_settings.hpp"
#include "kitlib.h"
#include "messages.hpp"

namespace digestor {
namespace {

// Replaces every `marker` (of `markerLength` characters) in `text` (of `length` characters)
// by `with` (of `withLength`) through KITLIB and returns the new length.
std::size_t Replace(char* text, std::size_t length, const char* marker, std::size_t markerLength,
                    const char* with, std::size_t withLength) {
  const auto count = static_cast<std::size_t>(KitReplaceString(text, marker, with));
  return length + count * withLength - count * markerLength;
}

static_assert(
    [] {
      for (const Step& step : kSteps)
        if (step.length < kShortestMarker) return false;
      return true;
    }(),
    "kStepwiseSize holds the worst step only for markers of kShortestMarker or more");

std::size_t Replace(char* text, std::size_t length, const char* marker, const char* with) {
  return Replace(text, length, marker, std::strlen(marker), with, std::strlen(with));
}

// Whether `value` could make a marker: a "$" in it that is followed by "P" and one of the
// digits 1 to 5, or that the value's end cuts off before that is settled.
bool CouldMakeMarker(const char* value, std::size_t length) {
  const char* const end = value + length;
  for (const char* at = value; at < end; ++at) {
    at = static_cast<const char*>(std::memchr(at, '$', static_cast<std::size_t>(end - at)));
    if (at == nullptr) break;
    if (end - at < 2) return true;
    if (at[1] != 'P') continue;
    if (end - at < 3 || (at[2] >= '1' && at[2] <= '5')) return true;
  }
  return false;
}

}  // namespace

void PrepareTemplate(const char* templ, PreparedTemplate& prepared) {
  prepared.length = std::strlen(templ);
  prepared.fits = prepared.length <= kMaxLine;
  if (!prepared.fits) return;
  char* text = prepared.text;
  std::memcpy(text, templ, prepared.length + 1);
  prepared.length = Replace(text, prepared.length, "`", "\"");
  prepared.length = Replace(text, prepared.length, "$Hash", "#");
  prepared.length = Replace(text, prepared.length, "$Version", messages::kVersion);
  prepared.length = Replace(text, prepared.length, "$NewLine", "\n");
  MakePlan(text, prepared.length, prepared.plan);
}

bool HideField(DataLine& line, int index) {
  char* hidden = line.hidden[index];
  std::memcpy(hidden, line.fields[index], line.fieldLengths[index] + 1);
  KitHidePlainText(kHideKey, hidden);  // keeps the length
  // Backslashes are doubled first, so the ones then put before double quotes stay single.
  // Each escape adds one character; the first at most doubles a form of 1000 characters.
  std::size_t length = line.fieldLengths[index];
  // Most forms hold neither character: they are not handed to KITLIB at all, which saves two
  // calls for each of up to five forms on every line. (One look at each character: the forms
  // are short, and two searches would cost more than the loop.)
  if (std::any_of(hidden, hidden + length, [](char c) { return c == '\\' || c == '"'; })) {
    length = Replace(hidden, length, "\\", 1, "\\\\", 2);
    if (length > kMaxLine) return false;
    length = Replace(hidden, length, "\"", 1, "\\\"", 2);
    if (length > kMaxLine) return false;
  }
  line.hiddenLengths[index] = length;
  return true;
}

void DataLine::Values(const char* (&values)[kStepCount], std::size_t (&lengths)[kStepCount]) const {
  for (int i = 0; i < kFieldCount; ++i) {
    values[i] = hashes[i];
    lengths[i] = kHashTextSize - 1;
    values[kFieldCount + i] = hidden[i];
    lengths[kFieldCount + i] = hiddenLengths[i];
    values[2 * kFieldCount + i] = fields[i];
    lengths[2 * kFieldCount + i] = fieldLengths[i];
  }
}

bool PlanHolds(const PreparedTemplate& prepared, const DataLine& line) {
  const ExpansionPlan& plan = prepared.plan;
  if (!plan.usable) return false;
  // Hash texts never make a marker; a value the plan does not put in never stands in the line.
  for (int i = 0; i < kFieldCount; ++i) {
    if (plan.Uses(kFieldCount + i) && CouldMakeMarker(line.hidden[i], line.hiddenLengths[i]))
      return false;
    if (plan.Uses(2 * kFieldCount + i) && CouldMakeMarker(line.fields[i], line.fieldLengths[i]))
      return false;
  }
  return true;
}

std::size_t ExpandLine(const PreparedTemplate& prepared, const DataLine& line, char* out) {
  if (PlanHolds(prepared, line)) return ExpandByPlan(prepared.plan, line, out);
  return ExpandStepwise(prepared, line, out);
}

std::size_t ExpandStepwise(const PreparedTemplate& prepared, const DataLine& line, char* out) {
  // Each replacement runs over what the ones before it put in.
  std::memcpy(out, prepared.text, prepared.length + 1);
  std::size_t length = prepared.length;
  const char* values[kStepCount];
  std::size_t lengths[kStepCount];
  line.Values(values, lengths);
  for (int step = 0; step < kStepCount && length <= kMaxLine; ++step)
    length =
        Replace(out, length, kSteps[step].marker, kSteps[step].length, values[step], lengths[step]);
  return length;
}

}  // namespace digestor

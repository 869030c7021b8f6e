// SPDX-License-Identifier: MIT
// DIGESTOR's template expansion on random templates and data lines, against a plain reference
// that makes the nineteen replacements one after the other on a string: the same line, or a
// refusal exactly when the line being expanded grows over 1000 characters.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "expand.hpp"
#include "fuzz_input.hpp"
#include "reference.hpp"

namespace {

using namespace digestor;

// The template's markers, offered often so that the fuzzer meets them.
const char* const kMarkers[] = {"$P1",      "$P2",      "$P3", "$P4", "$P5", "#",  "*", "$Hash",
                                "$Version", "$NewLine", "`",   "$",   "P",   "\\", "\""};

DataLine g_line;
char g_out[kStepwiseSize];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Input input(data, size);
  const std::string templ = input.Words(1100, kMarkers);
  std::string values[3][kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) {
    const std::string field = input.Words(kMaxPassword, kMarkers);
    std::memcpy(g_line.fields[i], field.c_str(), field.size() + 1);
    g_line.fieldLengths[i] = field.size();
    std::snprintf(g_line.hashes[i], kHashTextSize, "%08X",
                  static_cast<unsigned>(input.Byte()) * 0x01010101U);
    if (!HideField(g_line, i)) std::abort();  // a field of 190 characters always fits hidden
    values[0][i] = g_line.hashes[i];
    values[1][i] = std::string(g_line.hidden[i], g_line.hiddenLengths[i]);
    values[2][i] = field;
  }

  PreparedTemplate prepared;
  PrepareTemplate(templ.c_str(), prepared);
  if (templ.size() > kMaxLine) {
    if (prepared.fits) std::abort();
    return 0;
  }
  if (!prepared.fits) std::abort();

  std::string expected = templ;
  fuzzing::ReferenceReplace(expected, "`", "\"");
  fuzzing::ReferenceReplace(expected, "$Hash", "#");
  fuzzing::ReferenceReplace(expected, "$Version", "94.245");
  fuzzing::ReferenceReplace(expected, "$NewLine", "\n");
  bool refused = false;
  for (int step = 0; step < kStepCount && !refused; ++step) {
    fuzzing::ReferenceReplace(expected, kSteps[step].marker,
                              values[step / kFieldCount][step % kFieldCount]);
    refused = expected.size() > kMaxLine;
  }

  const std::size_t length = ExpandLine(prepared, g_line, g_out);
  if (refused != (length > kMaxLine)) std::abort();
  if (!refused && (length != expected.size() || expected != std::string(g_out, length))) {
    std::abort();
  }
  return 0;
}

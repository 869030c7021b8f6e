// SPDX-License-Identifier: MIT
#pragma once
// Template mode: the template expanded once for every data line of the input file.

namespace digestor {

// Reads `inputFile` one whole line at a time: comment and blank lines are skipped, whatever
// their length; a copy or data line longer than 1000 characters ends the run; a copy line
// ("~...") prints its rest, a data line prints the template with its fields, their hash texts and
// their hidden forms filled in. Returns kExitTemplateDone, kExitCannotOpenInput, kExitReadError or
// the exit code of a refusal; lines printed before a failure stay printed.
int RunTemplate(const char* inputFile, const char* templ);

}  // namespace digestor

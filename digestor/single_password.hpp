// SPDX-License-Identifier: MIT
#pragma once
// Single-password mode: the report of one password's hash.

namespace digestor {

// Upper-cases a copy of `password`, prints the report with its hash and returns
// kExitPasswordShown, or the exit code of a refusal.
int RunSinglePassword(const char* password);

}  // namespace digestor

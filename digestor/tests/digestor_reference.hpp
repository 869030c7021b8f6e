// SPDX-License-Identifier: MIT
#pragma once
// What the tests compare DIGESTOR with: hashes computed here from the build settings with
// zlib's crc32, hidden forms escaped here; and DIGESTOR run through kittest::ProgramRunner
// with its variant variable pinned.
#include <optional>
#include <string>
#include <vector>

#include "process.hpp"

namespace digestor_test {

// The hash text of `password` with the variant text `variant` (unset and empty agree).
std::string ReferenceHash(std::string password, const std::string& variant = "");

// The hidden form of `field`, escaped: backslashes doubled, then quotes preceded by one.
std::string ReferenceHidden(const std::string& field);

// The plain text whose hidden form is `hidden` (to make fields with a chosen hidden form).
std::string PlainFor(const std::string& hidden);

// A field to put in double quotes whose hidden form is `lead` and then `tail` (found by
// undoing the hiding of candidates: leads of growing length move the tail along the key
// stream); empty when none fits.
std::string FieldHiddenAs(const std::string& tail, std::string& lead);

// The single-password report that DIGESTOR prints.
std::string Report(const std::string& upperPassword, const std::string& hash);

// Runs DIGESTOR with `args` in the tool's scratch directory; the variant variable is unset
// unless `variant` is given.
kittest::Result Digestor(const std::vector<std::string>& args,
                         const std::optional<std::string>& variant = std::nullopt,
                         kittest::Run run = {});

}  // namespace digestor_test

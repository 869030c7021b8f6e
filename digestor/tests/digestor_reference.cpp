// SPDX-License-Identifier: MIT
#include "digestor_reference.hpp"

#include <zlib.h>

#include <cstdio>
#include <utility>

#include "kitlib.h"
#include "program_runner.hpp"

namespace digestor_test {
namespace {

// The salt text, given as its bytes: it may hold any character.
constexpr char kSalt[] = {TEST_SALT_BYTES};

}  // namespace

// Chains two checksums: the one over variant, "|" and salt becomes the start value for the one
// over the password. An empty password adds no bytes, so its hash is the first checksum itself.
std::string ReferenceHash(std::string password, const std::string& variant) {
  const std::string salted = variant + "|" + std::string(kSalt, sizeof kSalt);
  const uLong first = crc32(TEST_CRC32_START, reinterpret_cast<const Bytef*>(salted.data()),
                            static_cast<uInt>(salted.size()));
  // Changes ASCII letters only; a byte such as 0xE9 stays as it is, whatever the locale.
  for (char& c : password) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const uLong second = crc32(first, reinterpret_cast<const Bytef*>(password.data()),
                             static_cast<uInt>(password.size()));
  char text[16];
  // Pads to eight digits: a checksum of 0xAB gives "000000AB".
  std::snprintf(text, sizeof text, "%08lX", second);
  return text;
}

// Hides a copy in place, then escapes in one pass, so an added backslash is never escaped again: a
// hidden form \" becomes \\\".
std::string ReferenceHidden(const std::string& field) {
  std::string hidden = field;
  KitHidePlainText(TEST_HIDE_KEY, hidden.data());
  std::string escaped;
  for (char c : hidden) {
    if (c == '\\') escaped += "\\\\";
    else if (c == '"') escaped += "\\\"";
    else escaped += c;
  }
  return escaped;
}

std::string PlainFor(const std::string& hidden) {
  std::string plain = hidden;
  KitRevealHiddenText(TEST_HIDE_KEY, plain.data());
  return plain;
}

// Tries leads of 1 to 39 letters and takes the first plain text that survives as a quoted field: a
// quote or line end would break it, and ";", "~" and "$" could start a comment, a copy line or a
// marker.
std::string FieldHiddenAs(const std::string& tail, std::string& lead) {
  for (lead = "a"; lead.size() < 40; lead += "a") {
    const std::string plain = PlainFor(lead + tail);
    if (plain.find_first_of("\"\n;~$") == std::string::npos) return plain;
  }
  return "";
}

std::string Report(const std::string& upperPassword, const std::string& hash) {
  return "DIGESTOR Version 94.245\n~~~~~~~~~~~~~~~~~~~~~~~\nPASSWORD = \"" + upperPassword +
         "\"\nHASH     = " + hash + "\n";
}

kittest::Result Digestor(const std::vector<std::string>& args,
                         const std::optional<std::string>& variant, kittest::Run run) {
  static const kittest::ProgramRunner digestor(DIGESTOR_PATH, {{TEST_VARIANT_NAME, std::nullopt}});
  // Set after the caller filled run.env, so the variant parameter wins over an entry of the same
  // name there.
  run.env[TEST_VARIANT_NAME] = variant;
  return digestor.Run(args, std::move(run));
}

}  // namespace digestor_test

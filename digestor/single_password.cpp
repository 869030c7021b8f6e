// SPDX-License-Identifier: MIT
#include "single_password.hpp"

#include <cstdio>
#include <cstring>

#include "exit_codes.hpp"
#include "hash_password.hpp"
#include "limits.hpp"
#include "messages.hpp"
#include "tool/output.hpp"
#include "tool/say.hpp"

namespace digestor {

int RunSinglePassword(const char* argument) {
  const std::size_t length = std::strlen(argument);
  // Must come before the copy below, whose buffer is sized for a password of at most kMaxPassword
  // characters.
  if (length > kMaxPassword) {
    tool::Say("%s", messages::kPasswordTooLong);
    return kExitTextTooLong;
  }
  char password[kPasswordBufferSize];
  // The extra byte carries the NUL; the copy is what gets upper-cased, so the argument stays as
  // given.
  std::memcpy(password, argument, length + 1);
  UpperCase(password);

  char hash[kHashTextSize];
  if (HashPassword(password, hash) == HashStatus::kVariantTooLong) {
    tool::Say("%s", messages::kVariantTooLong);
    return kExitVariantTooLong;
  }
  // The text around the password, with version and hash, takes under 100 characters, so snprintf
  // does not truncate and size is the exact number of bytes to write.
  char report[kPasswordBufferSize + 100];
  const int size =
      std::snprintf(report, sizeof report, messages::kReport, messages::kVersion, password, hash);
  if (!tool::WriteOutput(report, static_cast<std::size_t>(size))) return kExitWriteFailed;
  return kExitPasswordShown;
}

}  // namespace digestor

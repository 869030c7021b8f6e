#include "single_password.hpp"

#include <cstdio>
#include <cstring>

#include "exit_codes.hpp"
#include "hash_password.hpp"
#include "limits.hpp"
#include "messages.hpp"
#include "output.hpp"

namespace digestor {

int RunSinglePassword(const char* argument) {
  const std::size_t length = std::strlen(argument);
  if (length > kMaxPassword) {
    messages::Report("%s", messages::kPasswordTooLong);
    return kTextTooLong;
  }
  char password[kPasswordBufferSize];
  std::memcpy(password, argument, length + 1);
  UpperCase(password);

  char hash[kHashTextSize];
  if (HashPassword(password, hash) == HashStatus::kVariantTooLong) {
    messages::Report("%s", messages::kVariantTooLong);
    return kVariantTooLong;
  }
  char report[kPasswordBufferSize + 100];
  const int size =
      std::snprintf(report, sizeof report, messages::kReport, messages::kVersion, password, hash);
  if (!WriteOutput(report, static_cast<std::size_t>(size))) return kWriteFailed;
  return kPasswordShown;
}

}  // namespace digestor

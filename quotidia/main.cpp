// QUOTIDIA: prints the four-digit password suffix of a number for today or a given date.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cerrno>

#include "calculate_suffix.hpp"
#include "command_line.hpp"
#include "exit_codes.hpp"
#include "messages.hpp"
#include "today.hpp"

int main(int argc, char** argv) {
  using namespace quotidia;
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a write error, reported below
  messages::Report(messages::kBanner, messages::kVersion);

  Request request;
  int code = ParseCommandLine(argc, argv, request);
  if (code == kGoOn && request.today) code = ReadToday(request.day, request.month, request.year);
  if (code != kGoOn) return code;

  char suffix[kSuffixSize];
  const SuffixStatus status =
      CalculateSuffix(request.number, request.day, request.month, request.year, suffix);
  if (status == SuffixStatus::kVariantTooLong) {
    messages::Report("%s", messages::kVariantTooLong);
    return kVariantTooLong;
  }
  std::printf(messages::kResult, request.day, request.month, request.year, suffix,
              status == SuffixStatus::kVariantApplied ? messages::kVariantApplied : "");
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    messages::Report(messages::kWriteFailed, std::strerror(errno));
    return kWriteFailed;
  }
  return kSuffixShown;
}

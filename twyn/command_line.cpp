// SPDX-License-Identifier: MIT
#include "command_line.hpp"

#include <cstring>

#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"

namespace twyn {
namespace {

int UsageError(const char* reason) {
  // The title takes 19 of the 63 columns, so the version is padded to 44 and the closing bar lands
  // in column 64. The cast is needed because "*" in the format reads an int.
  const int titleWidth =
      messages::kBannerTextWidth - static_cast<int>(std::strlen(messages::kBannerTitle));
  tool::Say("%s%s%-*s|\n%s\n", messages::kBannerFrame, messages::kBannerTitle, titleWidth,
            messages::kVersion, messages::kBannerFrame);
  tool::Say("%s%s%s%s", messages::kSyntaxErrorHead, reason, messages::kReasonEnd,
            messages::kUsageText);
  return kExitUsage;
}

}  // namespace

OutputFile ParseOutputFile(const char* argument) {
  OutputFile output;
  // Each prefix found is stepped over, so "#+log" sets both flags and leaves "log"; a bare "#"
  // leaves an empty name, which is not rejected here.
  if (argument[0] == '#') {
    output.deleteOnSuccess = true;
    ++argument;
  }
  if (argument[0] == '+') {
    output.append = true;
    ++argument;
  }
  output.name = argument;
  return output;
}

int ParseCommandLine(int argc, char** argv, CommandLine& commandLine) {
  // argc counts the program name too, so 3 means exactly a file and one quoted command.
  if (argc < 3) return UsageError(messages::kReasonTooFew);
  if (argc > 3) return UsageError(messages::kReasonTooMany);
  commandLine.output = ParseOutputFile(argv[1]);
  commandLine.command = argv[2];
  return tool::kGoOn;
}

}  // namespace twyn

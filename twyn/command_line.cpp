#include "command_line.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exit_codes.hpp"
#include "messages.hpp"

namespace twyn {

Arguments ParseCommandLine(int argc, char** argv) {
  if (argc < 3) UsageError(msg::kReasonTooFew);
  if (argc > 3) UsageError(msg::kReasonTooMany);
  Arguments args;
  const char* file = argv[1];
  if (file[0] == '#') {
    args.DeleteMarker = '#';
    ++file;
  }
  args.fileArgument = file;
  args.append = file[0] == '+';
  args.outputName = args.append ? file + 1 : file;
  args.commandLine = argv[2];
  return args;
}

void UsageError(const char* reason) {
  const int titleWidth = msg::kBannerTextWidth - static_cast<int>(std::strlen(msg::kBannerTitle));
  std::fputs(msg::kBannerFrame, stderr);
  std::fprintf(stderr, "%s%-*s|\n", msg::kBannerTitle, titleWidth, msg::kVersion);
  std::fputs(msg::kBannerFrame, stderr);
  std::fputs("\n", stderr);
  std::fputs(msg::kSyntaxErrorHead, stderr);
  std::fputs(reason, stderr);
  std::fputs(msg::kReasonEnd, stderr);
  std::fputs(msg::kUsageText, stderr);
  std::exit(kExitUsage);
}

}  // namespace twyn

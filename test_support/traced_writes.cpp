// SPDX-License-Identifier: MIT
#include "traced_writes.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <unistd.h>

namespace kittest {
namespace {

std::string StracePath() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / "strace";
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

int HexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// strace -xx shows every byte as \xNN.
std::string Unescaped(const std::string& shown) {
  std::string bytes;
  for (std::size_t i = 0; i + 4 <= shown.size(); i += 4) {
    bytes.push_back(static_cast<char>(HexDigit(shown[i + 2]) * 16 + HexDigit(shown[i + 3])));
  }
  return bytes;
}

}  // namespace

std::string WhyNoTrace() {
  if (UnderValgrind()) return "no tracing under valgrind";
  if (StracePath().empty()) return "strace is not installed";
  return "";
}

Traced RunTraced(const std::string& program, Run run, const std::string& tracePath) {
  std::vector<std::string> args = {"-f", "-qq",         "-y", "-xx",     "-s",   "10000000",
                                   "-e", "trace=write", "-o", tracePath, program};
  args.insert(args.end(), run.args.begin(), run.args.end());
  run.args = std::move(args);
  // LeakSanitizer cannot work under a tracer: a sanitizer build traces without it.
  const char* asan = std::getenv("ASAN_OPTIONS");
  run.env.try_emplace("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") +
                                          (asan != nullptr && *asan != '\0' ? ":" : "") +
                                          "detect_leaks=0");
  Traced traced;
  traced.result = RunProgram(StracePath(), run);
  // "PID write(FD<PATH>, "\x..", N) = N", the call perhaps cut by another process's
  // "<unfinished ...>"; its bytes are all on the first line.
  std::ifstream trace(tracePath);
  for (std::string line; std::getline(trace, line);) {
    const std::size_t call = line.find(" write(");
    if (call == std::string::npos) continue;
    const std::size_t fdEnd = line.find('<', call);
    const std::size_t pathEnd = fdEnd == std::string::npos ? fdEnd : line.find(">, \"", fdEnd);
    const std::size_t bytesEnd =
        pathEnd == std::string::npos ? pathEnd : line.find('"', pathEnd + 4);
    if (bytesEnd == std::string::npos) continue;
    const std::size_t fdBegin = call + 7;
    traced.writes.push_back({std::stoi(line.substr(fdBegin, fdEnd - fdBegin)),
                             line.substr(fdEnd + 1, pathEnd - fdEnd - 1),
                             Unescaped(line.substr(pathEnd + 4, bytesEnd - pathEnd - 4))});
  }
  return traced;
}

std::vector<TracedWrite> TornWrites(const std::vector<TracedWrite>& writes) {
  std::vector<TracedWrite> torn;
  for (const TracedWrite& write : writes) {
    if (write.fd != 1 && write.fd != 2) continue;
    if (write.bytes.empty() || write.bytes.back() == '\n' || write.bytes.back() == '\a') continue;
    torn.push_back(write);
  }
  return torn;
}

std::string Shown(const std::vector<TracedWrite>& writes) {
  std::string shown;
  for (const TracedWrite& write : writes) {
    shown += std::to_string(write.fd) + ": \"";
    for (const char c : write.bytes) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7f && c != '\\' && c != '"') {
        shown.push_back(c);
      } else {
        static const char kHex[] = "0123456789abcdef";
        shown += "\\x";
        shown.push_back(kHex[byte >> 4]);
        shown.push_back(kHex[byte & 15]);
      }
    }
    shown += "\"\n";
  }
  return shown;
}

}  // namespace kittest

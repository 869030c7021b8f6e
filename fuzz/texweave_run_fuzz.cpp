// SPDX-License-Identifier: MIT
// A whole texweave run in-process on a random changes file and input: the loader, the
// directives with their in-line definitions, both changes modes and the summary. The files
// are texts in memory; the run must end with one of its exit codes and never crash, overrun
// or leak. The first byte picks the modes, the debug traces and the form of the matcher's
// first look, among those that the processor has.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/first_look.hpp"
#include "exit_codes.hpp"
#include "fuzz_input.hpp"
#include "run.hpp"

namespace {

// The words of the changes file and the directives.
const char* const kWords[] = {"$DefineTextChange ",
                              "\"",
                              "'",
                              "/",
                              ";;",
                              ";",
                              "\n",
                              "<$0x41>",
                              "<$0x3C>",
                              "<$Level?>",
                              "<$Level+>",
                              "<$Level=-5>",
                              "<$Margin->",
                              "$StopTextChanges\n",
                              "$StartTextChanges\n",
                              "<$RemoveBlankLines>\n",
                              "<$KeepBlankLines>\n",
                              "<$Date?>",
                              "<$a>",
                              "  ",
                              "\r\n"};

// The changes file "ch" and the input "in" are read from memory; the output "out" goes to
// /dev/null (a memory stream cannot be unbuffered, as the output file is).
class MemoryFiles {
 public:
  MemoryFiles(std::string changes, std::string input)
      : changes_(std::move(changes)), input_(std::move(input)) {}
  MemoryFiles(const MemoryFiles&) = delete;
  MemoryFiles& operator=(const MemoryFiles&) = delete;

  std::FILE* Open(const char* path, const char* mode) {
    if (std::strcmp(mode, "r") == 0) {
      std::string* text = std::strcmp(path, "ch") == 0   ? &changes_
                          : std::strcmp(path, "in") == 0 ? &input_
                                                         : nullptr;
      if (text == nullptr) return nullptr;
      if (text->empty()) return std::fopen("/dev/null", "r");
      return fmemopen(text->data(), text->size(), "r");
    }
    if (std::strcmp(path, "out") != 0) return nullptr;
    return std::fopen("/dev/null", "w");
  }

 private:
  std::string changes_;
  std::string input_;
};

// The exit codes, of texweave's table, that a run on made-up files may end with.
bool IsExpected(int code) {
  switch (code) {
    case texweave::kExitSuccess:
    case texweave::kExitInOutError:     // the fuzzer may close standard output (-close_fd_mask)
    case texweave::kExitNoDefinitions:  // a changes file that defines nothing
    case texweave::kExitBadDefinition:  // a line of the changes file that is no definition
      return true;
    default: return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SOURCE_DATE_EPOCH", "1709683140", 1);  // 05/03/24 11:59p
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Input input(data, size);
  const std::uint8_t mode = input.Byte();
  std::string changes = input.Words(3000, kWords, true);
  MemoryFiles files(std::move(changes), input.Words(6000, kWords, true));

  std::vector<std::string> args = {"texweave", "ch", "in", "out"};
  if ((mode & 1) != 0) args.emplace_back("$StopTextChanges");
  if ((mode & 2) != 0) args.emplace_back("$RemoveBlankLines");
  if ((mode & 4) != 0) setenv("TEXWEAVE_DEBUG", "", 1);
  else unsetenv("TEXWEAVE_DEBUG");
  const std::vector<texweave::LookForm> forms = texweave::LookForms();
  texweave::ChooseLook(forms[(mode >> 3) % forms.size()]);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const int code = texweave::Run(
      static_cast<int>(args.size()), argv.data(),
      [&files](const char* path, const char* openMode) { return files.Open(path, openMode); });
  if (!IsExpected(code)) std::abort();
  return 0;
}

// A whole texweave run in-process on a random changes file and input: the loader, the
// directives with their in-line definitions, both changes modes and the summary. It must end
// with one of its exit codes and never crash, overrun or leak.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "changes_file.hpp"
#include "date_texts.hpp"
#include "driver.hpp"
#include "fuzz_input.hpp"
#include "run_state.hpp"

namespace {

std::string g_dir;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The words of the changes file and the directives.
const char* const kWords[] = {
    "$DefineTextChange ", "\"", "'", "/", ";;", ";", "\n", "<$0x41>", "<$0x3C>", "<$Level?>",
    "<$Level+>", "<$Level=-5>", "<$Margin->", "$StopTextChanges\n", "$StartTextChanges\n",
    "<$RemoveBlankLines>\n", "<$KeepBlankLines>\n", "<$Date?>", "<$a>", "  ", "\r\n"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/texweave-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  g_dir = pattern;
  std::atexit([] {
    for (const char* name : {"/ch", "/in", "/out"}) std::remove((g_dir + name).c_str());
    rmdir(g_dir.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace texweave;
  fuzzing::Input input(data, size);
  const std::uint8_t mode = input.Byte();
  const std::string changes = g_dir + "/ch";
  const std::string in = g_dir + "/in";
  const std::string out = g_dir + "/out";
  WriteFile(changes, input.Words(3000, kWords, true));
  WriteFile(in, input.Words(6000, kWords, true));

  RunState state;
  state.stopped = (mode & 1) != 0;
  state.removeBlankLines = (mode & 2) != 0;
  state.debug = (mode & 4) != 0;
  state.dates = MakeDateTexts(platform::DateTime{2024, 3, 5, 23, 59, 0});
  const FileNames files{changes.c_str(), in.c_str(), out.c_str()};
  int code = LoadChangesFile(files.changesFile, state.changes);
  if (code == 0) code = CheckDefinitions(files, state);
  if (code == 0) code = CopyText(files, state);
  if (code != 0 && code != 250 && code != 252) std::abort();
  return 0;
}

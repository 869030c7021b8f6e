// SPDX-License-Identifier: MIT
// A plain main for a fuzz target: runs LLVMFuzzerTestOneInput once on every file of a corpus
// directory, in the order of their names, so that the seeds and the findings kept as seeds
// guard every build of the test suite, with any compiler and under any checker, and not only
// the fuzzing build. Each input is handed over in a block of its exact size, as the fuzzer
// hands it, so that a read past its end is caught by the sanitizers and by memcheck.
//   NAME_replay CORPUS_DIR
// A target that finds a fault aborts; a missing or empty corpus fails the run too, since a
// replay of nothing guards nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Defined only by the targets that prepare something once before their first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

constexpr int kExitReplayed = 0;  // every input ran to its end
constexpr int kExitUsage = 1;     // not one corpus directory on the command line
constexpr int kExitNoCorpus = 2;  // the directory is missing, unreadable or holds no input
constexpr int kExitBadInput = 3;  // an input file could not be read

bool ReadInput(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argc > 0 ? argv[0] : "replay");
    return kExitUsage;
  }
  const std::filesystem::path corpus = argv[1];
  std::vector<std::filesystem::path> inputs;
  std::error_code error;
  for (std::filesystem::directory_iterator it(corpus, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error)) inputs.push_back(it->path());
  }
  if (error) {
    std::fprintf(stderr, "replay: %s: %s\n", corpus.c_str(), error.message().c_str());
    return kExitNoCorpus;
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "replay: %s: no input to replay\n", corpus.c_str());
    return kExitNoCorpus;
  }
  std::sort(inputs.begin(), inputs.end());

  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  for (const std::filesystem::path& path : inputs) {
    std::vector<std::uint8_t> bytes;
    if (!ReadInput(path, bytes)) {
      std::fprintf(stderr, "replay: %s: cannot be read\n", path.c_str());
      return kExitBadInput;
    }
    // A block that ends where the input ends.
    const std::unique_ptr<std::uint8_t[]> input(new std::uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), input.get());
    // Named first, so that a fault's report shows which input it was.
    std::fprintf(stderr, "replay: %s\n", path.filename().c_str());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
  }
  std::printf("replayed %zu inputs of %s\n", inputs.size(), corpus.c_str());
  return kExitReplayed;
}

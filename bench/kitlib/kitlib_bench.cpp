// SPDX-License-Identifier: MIT
// KITLIB's hot routines on lines of typical length (60 to 80 characters of source text).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "kitlib.h"

namespace {

// Times KITLIB's in-place replacement and its tokenizer over fixed text. Every benchmark copies
// its source into a local buffer inside the timed loop, so that copy is part of each figure, and
// DoNotOptimize keeps the compiler from dropping the results. The replacement benchmarks share
// this line; the tokenizer ones carry their own.
const char kLine[] =
    "    if (buffer_size > MAX_BUFFER) { return report_error(\"buffer too large\", code); }";

void BM_ReplaceStringNoMatch(benchmark::State& state) {
  char text[1001];
  for (auto _ : state) {
    std::memcpy(text, kLine, sizeof kLine);
    benchmark::DoNotOptimize(KitReplaceString(text, "MIN_BUFFER", "LOWER_LIMIT"));
  }
}
BENCHMARK(BM_ReplaceStringNoMatch);

void BM_ReplaceStringTwoMatches(benchmark::State& state) {
  char text[1001];
  for (auto _ : state) {
    // The replacement edits the buffer, so without a fresh copy the second iteration would find no
    // lower-case "buffer" left to replace.
    std::memcpy(text, kLine, sizeof kLine);
    benchmark::DoNotOptimize(KitReplaceString(text, "buffer", "block"));
  }
}
BENCHMARK(BM_ReplaceStringTwoMatches);

void BM_ReplaceStringGrowing(benchmark::State& state) {
  char text[1001];
  for (auto _ : state) {
    std::memcpy(text, kLine, sizeof kLine);
    // The line holds eight lower-case e's and each replacement adds two characters, so 84
    // characters become 100, well within the buffer.
    benchmark::DoNotOptimize(KitReplaceString(text, "e", "EEE"));
  }
}
BENCHMARK(BM_ReplaceStringGrowing);

// A changes-file line split into its tokens, as the tools' line readers do it.
void BM_GetNextTokenDefinitionLine(benchmark::State& state) {
  const std::string source = "  $DefineTextChange  \"MAX_BUFFER\"  'LIMIT_OF_THE_BUFFER'  word";
  char line[1001];
  char token[1001];
  for (auto _ : state) {
    std::memcpy(line, source.c_str(), source.size() + 1);
    char* cursor = line;
    while (KitParseGetNextToken(nullptr, token, sizeof token, &cursor) >= 0) {
      benchmark::DoNotOptimize(token[0]);
    }
  }
}
BENCHMARK(BM_GetNextTokenDefinitionLine);

void BM_GetNextTokenWithOptions(benchmark::State& state) {
  const KitParseOptions opts{" \t\r\n", "=,;", '\\'};
  // The doubled backslash leaves a backslash and a t in the text, not a tab, so the backslash
  // given in opts does occur.
  const std::string source = "name = \"value with \\t escape\", other=42, last='x'";
  char line[1001];
  char token[1001];
  for (auto _ : state) {
    std::memcpy(line, source.c_str(), source.size() + 1);
    char* cursor = line;
    while (KitParseGetNextToken(&opts, token, sizeof token, &cursor) >= 0) {
      benchmark::DoNotOptimize(token[0]);
    }
  }
}
BENCHMARK(BM_GetNextTokenWithOptions);

}  // namespace

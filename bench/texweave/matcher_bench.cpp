// SPDX-License-Identifier: MIT
// texweave's matcher on the bench corpus, each path of a scan on its own: the few-texts path in
// every form of the first look that the processor has, with and without room behind the line
// and with texts that seldom occur, the many-texts path with each combination of text
// lengths, and the line loop's white-space skip byte by byte and sixteen bytes at a time.
// bench/texweave/matcher.sh makes the files and runs it:
//   texweave_matcher_bench CORPUS PAIRS IDENTIFIERS [BENCHMARK OPTIONS]
// CORPUS: the text, a line a line; PAIRS: pairs.tsv (From, a tab, To); IDENTIFIERS: a text a
// line, four bytes or more, the first ones drawn first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/first_look.hpp"
#include "engine/literal_matcher.hpp"
#include "engine/white_space.hpp"

namespace {

using texweave::LiteralMatcher;
using texweave::LookForm;

// The corpus in one block, its lines with their newlines, and room behind the last one as the
// line reader keeps it.
struct Corpus {
  std::string bytes;
  std::vector<std::string_view> lines;
};

Corpus ReadCorpus(const char* path) {
  Corpus corpus;
  std::ifstream in(path, std::ios::binary);
  corpus.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::size_t size = corpus.bytes.size();
  corpus.bytes.append(LiteralMatcher::kScanRoom, '\0');
  for (std::size_t at = 0; at < size;) {
    std::size_t end = corpus.bytes.find('\n', at);
    end = end == std::string::npos || end >= size ? size : end + 1;
    corpus.lines.emplace_back(corpus.bytes.data() + at, end - at);
    at = end;
  }
  return corpus;
}

// The first field of each line of `path`, up to a tab.
std::vector<std::string> ReadTexts(const char* path) {
  std::vector<std::string> texts;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('\t'));
    if (!line.empty()) texts.push_back(line);
  }
  return texts;
}

const Corpus* corpus = nullptr;

// Scans every line of the corpus with the texts `texts`, in the form `form`, and counts the
// occurrences found.
void ScanCorpus(benchmark::State& state, std::vector<std::string> texts, LookForm form, bool room) {
  texweave::ChooseLook(form);
  LiteralMatcher matcher;
  for (std::size_t k = 0; k < texts.size(); ++k)
    matcher.Add(texts[k], static_cast<std::uint32_t>(k));
  matcher.Settle();
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    const auto count = [&found](std::size_t, std::uint32_t) { ++found; };
    for (const std::string_view line : corpus->lines) {
      if (room) {
        matcher.ScanWithRoom(line, count);
      } else {
        matcher.Scan(line, count);
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations()) *
      static_cast<std::int64_t>(corpus->bytes.size() - LiteralMatcher::kScanRoom));
  state.counters["found"] = static_cast<double>(found);
}

// Where every line's first byte that is not white space stands, as the line loop finds it.
void SkipWhite(benchmark::State& state, std::size_t (*firstNotWhite)(const char*)) {
  for (auto _ : state) {
    std::size_t sum = 0;
    for (const std::string_view line : corpus->lines) {
      if (line.size() < 2 || texweave::IsWhite(line[line.size() - 2])) continue;
      sum += firstNotWhite(line.data());
    }
    benchmark::DoNotOptimize(sum);
  }
}

// The texts of `texts` whose lengths lie in [shortest, longest], the first `count` of them.
std::vector<std::string> Lengths(const std::vector<std::string>& texts, std::size_t count,
                                 std::size_t shortest, std::size_t longest) {
  std::vector<std::string> chosen;
  for (const std::string& text : texts) {
    if (chosen.size() == count) break;
    if (text.size() >= shortest && text.size() <= longest) chosen.push_back(text);
  }
  return chosen;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s CORPUS PAIRS IDENTIFIERS [BENCHMARK OPTIONS]\n", argv[0]);
    return 2;
  }
  const Corpus text = ReadCorpus(argv[1]);
  corpus = &text;
  const std::vector<std::string> pairs = ReadTexts(argv[2]);
  const std::vector<std::string> ids = ReadTexts(argv[3]);
  // Texts of one to three bytes: the pairs' short From texts and identifiers' beginnings.
  std::vector<std::string> shortTexts = Lengths(pairs, pairs.size(), 1, 3);
  for (const std::string& id : ids) {
    if (shortTexts.size() == 200) break;
    shortTexts.push_back(id.substr(0, 2 + shortTexts.size() % 2));
  }

  for (const LookForm form : texweave::LookForms()) {
    const std::string name = texweave::LookName(form);
    benchmark::RegisterBenchmark(("few texts/" + name).c_str(), ScanCorpus, pairs, form, false);
    benchmark::RegisterBenchmark(("few texts with room/" + name).c_str(), ScanCorpus, pairs, form,
                                 true);
    // Texts that seldom occur: the look is most of the scan.
    benchmark::RegisterBenchmark(("20 identifiers with room/" + name).c_str(), ScanCorpus,
                                 Lengths(ids, 20, 4, ~std::size_t{0}), form, true);
  }
  const LookForm widest = texweave::LookForms().back();
  const struct {
    const char* name;
    std::vector<std::string> texts;
  } many[] = {
      {"many texts/200", Lengths(ids, 200, 4, ~std::size_t{0})},
      {"many texts/2000", Lengths(ids, 2000, 4, ~std::size_t{0})},
      {"many texts/20000", Lengths(ids, 20000, 4, ~std::size_t{0})},
      {"many texts/200 of 1-3 bytes", shortTexts},
      {"many texts/2000 of 4-7 bytes", Lengths(ids, 2000, 4, 7)},
      {"many texts/2000 of 8 or more", Lengths(ids, 2000, 8, ~std::size_t{0})},
      {"many texts/2000 and 1-3 bytes", Joined(Lengths(ids, 2000, 4, ~std::size_t{0}), shortTexts)},
  };
  for (const auto& set : many) {
    benchmark::RegisterBenchmark(set.name, ScanCorpus, set.texts, widest, true);
  }
  benchmark::RegisterBenchmark("white-space skip/by byte", SkipWhite,
                               texweave::FirstNotWhiteByByte);
#if defined(__SSE2__)
  benchmark::RegisterBenchmark("white-space skip/16 bytes", SkipWhite, texweave::FirstNotWhiteBy16);
#endif
  benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

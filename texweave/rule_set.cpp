#include "rule_set.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace texweave {
namespace {

constexpr std::size_t kWindowCount = 1 << 16;

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

const char* Find(const char* at, const char* end, std::string_view what) {
  const auto left = static_cast<std::size_t>(end - at);
  if (what.size() == 1) return static_cast<const char*>(std::memchr(at, what[0], left));
  return static_cast<const char*>(memmem(at, left, what.data(), what.size()));
}

}  // namespace

void RuleSet::Assign(std::vector<Rule> rules) {
  rules_ = std::move(rules);
  blankRules_.clear();
  singleStart_.assign(257, 0);
  singleRules_.clear();
  pairKeys_.clear();
  pairStart_.clear();
  pairRules_.clear();
  windowBits_.assign(kWindowCount / 64, 0);
  auto setWindow = [this](std::uint32_t key) { windowBits_[key >> 6] |= std::uint64_t{1} << (key & 63); };

  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;  // key, rule
  std::vector<std::uint32_t> singleCount(256, 0);
  for (std::uint32_t i = 0; i < rules_.size(); ++i) {
    const std::string_view from = rules_[i].from;
    if (from.empty()) {
      blankRules_.push_back(i);
    } else if (from.size() == 1) {
      const auto c = static_cast<unsigned char>(from[0]);
      ++singleCount[c];
      for (std::uint32_t next = 0; next < 256; ++next) setWindow(c | next << 8);
    } else {
      const std::uint32_t key = static_cast<unsigned char>(from[0]) |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(from[1])) << 8;
      pairs.emplace_back(key, i);
      setWindow(key);
    }
  }
  for (std::size_t c = 0; c < 256; ++c) singleStart_[c + 1] = singleStart_[c] + singleCount[c];
  singleRules_.resize(singleStart_[256]);
  std::vector<std::uint32_t> fill(singleStart_.begin(), singleStart_.end() - 1);
  for (std::uint32_t i = 0; i < rules_.size(); ++i) {
    if (rules_[i].from.size() == 1) singleRules_[fill[static_cast<unsigned char>(rules_[i].from[0])]++] = i;
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i == 0 || pairs[i].first != pairs[i - 1].first) {
      pairKeys_.push_back(pairs[i].first);
      pairStart_.push_back(static_cast<std::uint32_t>(i));
    }
    pairRules_.push_back(pairs[i].second);
  }
  pairStart_.push_back(static_cast<std::uint32_t>(pairs.size()));
}

std::size_t RuleSet::FirstCandidate(std::string_view line, std::size_t start) const {
  std::size_t best = rules_.size();
  if (!blankRules_.empty() && IsBlank(line)) {
    const auto it = std::lower_bound(blankRules_.begin(), blankRules_.end(), start);
    if (it != blankRules_.end()) best = *it;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n && best > start; ++i) {
    const std::uint32_t second = i + 1 < n ? p[i + 1] : 0;
    const std::uint32_t key = p[i] | second << 8;
    if ((windowBits_[key >> 6] >> (key & 63) & 1) == 0) continue;
    for (std::uint32_t j = singleStart_[p[i]]; j < singleStart_[p[i] + 1]; ++j) {
      const std::uint32_t rule = singleRules_[j];
      if (rule < start) continue;
      best = std::min<std::size_t>(best, rule);
      break;
    }
    if (i + 1 == n) break;
    const auto it = std::lower_bound(pairKeys_.begin(), pairKeys_.end(), key);
    if (it == pairKeys_.end() || *it != key) continue;
    const auto slot = static_cast<std::size_t>(it - pairKeys_.begin());
    for (std::uint32_t j = pairStart_[slot]; j < pairStart_[slot + 1]; ++j) {
      const std::uint32_t rule = pairRules_[j];
      if (rule < start) continue;
      if (rule >= best) break;
      const std::string_view from = rules_[rule].from;
      if (from.size() <= n - i && std::memcmp(p + i + 2, from.data() + 2, from.size() - 2) == 0) {
        best = rule;
        break;
      }
    }
  }
  return best;
}

std::size_t RuleSet::Replace(std::string& line, std::string_view from, std::string_view to) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* at = Find(begin, end, from);
  std::size_t count = 0;
  if (from.size() == to.size()) {
    for (; at != nullptr; at = Find(at + from.size(), end, from)) {
      std::memcpy(line.data() + (at - begin), to.data(), to.size());
      ++count;
    }
    return count;
  }
  scratch_.clear();
  const char* done = begin;
  for (; at != nullptr; at = Find(done, end, from)) {
    scratch_.append(done, at).append(to);
    done = at + from.size();
    ++count;
  }
  scratch_.append(done, end);
  line.swap(scratch_);
  return count;
}

void RuleSet::Apply(std::string& line, RuleObserver* observer) {
  for (std::size_t k = FirstCandidate(line, 0); k < rules_.size(); k = FirstCandidate(line, k + 1)) {
    const Rule& rule = rules_[k];
    if (rule.from.empty()) {
      line.assign(rule.to).push_back('\n');
      if (observer != nullptr) observer->FilledBlank(rule);
      continue;
    }
    const std::size_t count = Replace(line, rule.from, rule.to);
    if (rule.useCount != nullptr) *rule.useCount += static_cast<std::int64_t>(count);
    if (observer != nullptr) observer->Replaced(rule, line);
  }
}

}  // namespace texweave

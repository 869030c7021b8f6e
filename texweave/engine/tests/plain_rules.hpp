// SPDX-License-Identifier: MIT
#pragma once
// The plain loop that texweave's change application must agree with: the rules in turn, each
// replacing every occurrence of its From text in the whole line as the rules before it left
// it, left to right, without overlaps, never searching its own inserted text again. A rule
// with an empty From text fills a blank line with its To text instead. The rule set's and
// the change engine's tests and the rule fuzz target all compare with this one loop.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/parse.hpp"
#include "kit/replace.hpp"

namespace texweave_test {

struct PlainRule {
  std::string_view from;  // empty: a blank-line rule
  std::string_view to;
};

// A line of white space alone (the parsing routines' default set), or none at all.
inline bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(kit::kDefaultWhiteSpace) == std::string_view::npos;
}

// Applies `rules` to `line` in turn and returns each rule's replacements, in the rules'
// order; a blank-line fill counts none. Rules can multiply a line: once it grows past `limit`
// bytes the loop stops, and the rules after that one get no count.
inline std::vector<std::int64_t> ApplyInTurn(std::span<const PlainRule> rules, std::string& line,
                                             std::size_t limit = std::string::npos) {
  std::vector<std::int64_t> counts;
  counts.reserve(rules.size());
  for (const PlainRule& rule : rules) {
    if (rule.from.empty()) {
      if (IsBlankLine(line)) line = std::string(rule.to) + "\n";
      counts.push_back(0);
    } else {
      counts.push_back(static_cast<std::int64_t>(kit::ReplaceAll(line, rule.from, rule.to)));
    }
    if (line.size() > limit) break;
  }
  return counts;
}

}  // namespace texweave_test

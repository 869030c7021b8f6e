// SPDX-License-Identifier: MIT
// The one-pass plan of a RuleSet: whether the occurrences that one scan found are the ones the
// rules would replace in turn, whether a To text put in may form a later From text, and the
// writing of the line with those replacements in one pass.

#include "line_output.hpp"
#include "rule_set.hpp"
#include "tool/copy_blocks.hpp"

namespace texweave {

// Unless a rule's To text forms a later rule's From text across its ends, and where no two of
// the occurrences found overlap, the line the plain loop leaves is the line with all of them
// replaced: each is still in the line when its rule's turn comes, whatever the order of the
// rules, and its To text becomes what the later rules make of it alone. Where two overlap, the
// order of the rules decides which goes, and the line is left to ApplyFound.
bool RuleSet::PlanOnePass(std::string_view line) {
  if (!formsKept_) return false;
  chosen_.clear();
  for (const Found& found : found_) {
    if (!chosen_.empty() && chosen_.back().end > found.start) return false;
    chosen_.push_back({found.start, found.start + slots_[found.rule].rule.from.size(), found.rule});
  }
  for (std::size_t c = 0; c < chosen_.size(); ++c) {
    if (MayForm(line, c)) return false;
  }
  std::size_t size = line.size();
  for (const Change& change : chosen_) {
    CountPassed(change.rule);
    size = size - (change.end - change.start) + PassedTo(change.rule).size();
  }
  rewrittenSize_ = size;
  return true;
}

void RuleSet::WriteRewritten(std::string_view line, char* to) const {
  WriteChanges(line, 0, line.size(), 0, chosen_.size(), to);
}

char* RuleSet::WriteChanges(std::string_view line, std::size_t done, std::size_t stop,
                            std::size_t first, std::size_t last, char* to) const {
  for (std::size_t c = first; c < last; ++c) {
    const Change& change = chosen_[c];
    const std::string& text = forming_[change.rule].to;
    to = tool::CopyBlocks<kCopyBlock>(to, line.data() + done, change.start - done);
    to = tool::CopyBlocks<kCopyBlock>(to, text.data(), text.size() - kCopyBlock);
    done = change.end;
  }
  return tool::CopyBlocks<kCopyBlock>(to, line.data() + done, stop - done);
}

// chosen_[c]'s To text forms a later From text where that text's bytes beside the To text,
// at one of the offsets at which the two agree, are the line's bytes there, as the line
// stands once the change's rule has had its turn. Outward from the To text, the bytes are
// the line's as far as they are known (KnownAround); from there on they may be anything, to
// be safe. A byte that differs, or an end of the line met first, rules the offset out.
bool RuleSet::MayFormBeside(std::string_view line, std::size_t c) const {
  const Change& change = chosen_[c];
  const Forming& forming = forming_[change.rule];
  // Up to the next change on either side the bytes are the line's for certain; how far beyond
  // it they are known is found only when a text reaches that far.
  const std::size_t nearBegin = c == 0 ? 0 : chosen_[c - 1].end;
  const std::size_t nearEnd = c + 1 == chosen_.size() ? line.size() : chosen_[c + 1].start;
  Known known{};
  bool knownFound = false;
  const auto findKnown = [&] {
    if (!knownFound) known = KnownAround(line, c);
    knownFound = true;
  };
  const std::size_t start = change.start;
  for (const Overlap& overlap : forming.overlaps) {
    const Slot& later = slots_[overlap.later];
    if (!later.live) continue;
    const char* const text = later.rule.from.data();
    bool formed = true;
    // The From text's last `after` bytes stand after the To text, its first `before` before it.
    const char* const tail = text + later.rule.from.size() - overlap.after;
    for (std::size_t k = 0; formed && k < overlap.after; ++k) {
      const std::size_t at = change.end + k;
      if (at >= nearEnd) {
        findKnown();
        if (at == known.end) {
          formed = !known.lineEnds;
          break;
        }
      }
      formed = line[at] == tail[k];
    }
    for (std::size_t k = 1; formed && k <= overlap.before; ++k) {
      if (start - nearBegin < k) {
        findKnown();
        if (start - known.begin < k) {
          formed = !known.lineBegins;
          break;
        }
      }
      formed = line[start - k] == text[overlap.before - k];
    }
    if (formed) return true;
  }
  return false;
}

// The bytes known around chosen_[c] as the line stands once its rule has had its turn: up to
// the nearest change of the same or an earlier rule on either side; the changes of later
// rules in between have not yet been made. Beyond the longest From text nothing is looked at.
RuleSet::Known RuleSet::KnownAround(std::string_view line, std::size_t c) const {
  const Change& change = chosen_[c];
  const std::size_t reach = matcher_.LongestText();
  Known known{0, line.size(), true, true};
  for (std::size_t k = c; k-- > 0;) {
    if (chosen_[k].rule <= change.rule || chosen_[k].end + reach <= change.start) {
      known.begin = chosen_[k].end;
      known.lineBegins = false;
      break;
    }
  }
  for (std::size_t k = c + 1; k < chosen_.size(); ++k) {
    if (chosen_[k].rule <= change.rule || chosen_[k].start >= change.end + reach) {
      known.end = chosen_[k].start;
      known.lineEnds = false;
      break;
    }
  }
  return known;
}

}  // namespace texweave

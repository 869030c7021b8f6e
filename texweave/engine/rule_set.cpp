// SPDX-License-Identifier: MIT
#include "rule_set.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "line_output.hpp"
#include "white_space.hpp"

namespace texweave {

static_assert(kCopyBlock >= LiteralMatcher::kScanRoom, "a line's room serves its scan too");

namespace {

// Byte comparison and search for the short texts of a line, where a library call costs more
// than the work itself.
bool SameBytes(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

std::size_t FindText(std::string_view text, std::string_view what, std::size_t from) {
  const std::size_t m = what.size();
  if (m > text.size() || from > text.size() - m) return std::string_view::npos;
  const char* const base = text.data();
  const char* at = base + from;
  const char* const last = base + (text.size() - m);
  while (at <= last) {
    const auto* hit =
        static_cast<const char*>(std::memchr(at, what[0], static_cast<std::size_t>(last - at) + 1));
    if (hit == nullptr) break;
    if (SameBytes(hit + 1, what.data() + 1, m - 1)) return static_cast<std::size_t>(hit - base);
    at = hit + 1;
  }
  return std::string_view::npos;
}

// Every way in which a text `to`, put into a line, can be part of a new occurrence of `from`:
// the offsets of `from` from the start of `to` at which the two overlap and agree where they
// do, up to `limit` and one more, into `offsets`. An empty `to` joins the text on both sides,
// which can form any `from` of two or more bytes across the join.
void Overlaps(std::string_view to, std::string_view from, std::size_t limit,
              std::vector<std::ptrdiff_t>& offsets) {
  offsets.clear();
  const auto t = static_cast<std::ptrdiff_t>(to.size());
  const auto m = static_cast<std::ptrdiff_t>(from.size());
  for (std::ptrdiff_t d = 1 - m; d < std::max<std::ptrdiff_t>(t, 1) && offsets.size() <= limit;
       ++d) {
    if (t == 0) {
      if (d < 0 && d + m > 0) offsets.push_back(d);
      continue;
    }
    const std::ptrdiff_t first = std::max<std::ptrdiff_t>(d, 0);
    const std::ptrdiff_t length = std::min(d + m, t) - first;
    // Most offsets differ at the first byte of the overlap already.
    if (to[static_cast<std::size_t>(first)] != from[static_cast<std::size_t>(first - d)]) continue;
    if (to.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(length)) ==
        from.substr(static_cast<std::size_t>(first - d), static_cast<std::size_t>(length))) {
      offsets.push_back(d);
    }
  }
}

// `text` with every occurrence of `from` replaced by `to`, left to right, into `out`; the count.
std::uint32_t ReplaceWithin(std::string_view text, std::string_view from, std::string_view to,
                            std::string& out) {
  out.clear();
  std::uint32_t count = 0;
  std::size_t done = 0;
  for (std::size_t at = FindText(text, from, 0); at != std::string_view::npos;
       at = FindText(text, from, done)) {
    out.append(text.substr(done, at - done)).append(to);
    done = at + from.size();
    ++count;
  }
  out.append(text.substr(done));
  return count;
}

// A To text and a block of room behind it, for CopyBlocks.
std::string PaddedTo(std::string_view to) {
  std::string padded(to);
  padded.append(kCopyBlock, '\0');
  return padded;
}

}  // namespace

RuleSet::RuleSet(std::size_t compactLimit) : matcher_(compactLimit) {}

void RuleSet::Assign(std::vector<Rule> rules) {
  // A matcher that never held a text has nothing to give back.
  if (matcher_.LongestText() != 0) matcher_.Clear();
  slots_.clear();
  blankRules_.clear();
  queuedStamp_.clear();
  firstAt_.clear();
  live_ = 0;
  newlineTexts_ = 0;
  stamp_ = 0;
  textRules_.clear();
  rank_.clear();
  formsKept_ = true;
  forming_.clear();
  Reserve(rules.size());
  for (const Rule& rule : rules) Append(rule);
  matcher_.Settle();
}

void RuleSet::Reserve(std::size_t rules) {
  slots_.reserve(rules);
  queuedStamp_.reserve(rules);
  firstAt_.reserve(rules);
  rank_.reserve(rules);
  textRules_.reserve(rules);
  // The forms are kept for the first rules alone.
  if (formsKept_) forming_.reserve(std::min(rules, thresholds::kMostRulesWithKnownForms));
}

RuleSet::Handle RuleSet::Append(const Rule& rule) {
  const auto handle = static_cast<Handle>(slots_.size());
  Slot slot;
  slot.rule = rule;
  slot.live = true;
  slots_.push_back(std::move(slot));
  queuedStamp_.push_back(0);
  firstAt_.push_back(0);
  rank_.push_back(static_cast<std::uint32_t>(textRules_.size()));
  if (formsKept_) forming_.emplace_back().to = PaddedTo(rule.to);
  ++live_;
  if (rule.from.empty()) {
    blankRules_.push_back(handle);
    return handle;
  }
  matcher_.Add(rule.from, handle);
  ++appends_;
  if (rule.from.find('\n') != std::string_view::npos) ++newlineTexts_;
  if (formsKept_ && textRules_.size() == thresholds::kMostRulesWithKnownForms) {
    formsKept_ = false;
    forming_ = std::vector<Forming>();
  }
  if (formsKept_) {
    for (const Handle earlier : textRules_) KeepOverlaps(earlier, handle);
  }
  textRules_.push_back(handle);
  return handle;
}

void RuleSet::Remove(Handle rule) {
  Slot& slot = slots_[rule];
  if (!slot.live) return;
  slot.live = false;
  --live_;
  if (slot.rule.from.empty()) {
    blankRules_.erase(std::lower_bound(blankRules_.begin(), blankRules_.end(), rule));
  } else {
    matcher_.Remove(slot.rule.from, rule);
    if (slot.rule.from.find('\n') != std::string_view::npos) --newlineTexts_;
    const auto at = textRules_.begin() + rank_[rule];
    for (auto later = at + 1; later != textRules_.end(); ++later) --rank_[*later];
    textRules_.erase(at);
    if (formsKept_) {
      forming_[rule] = Forming();
      KeepFormsThrough(rule);
    }
  }
}

void RuleSet::SetTo(Handle rule, std::string_view to) {
  Slot& slot = slots_[rule];
  slot.rule.to = to;
  slot.toCheckedAt = kNotChecked;
  if (!formsKept_ || slot.rule.from.empty()) return;
  KeepForms(rule);
  KeepFormsThrough(rule);
}

void RuleSet::KeepForms(Handle rule) {
  forming_[rule] = Forming();
  forming_[rule].to = PaddedTo(slots_[rule].rule.to);
  for (const Handle later : textRules_) {
    if (later > rule) KeepOverlaps(rule, later);
  }
}

void RuleSet::KeepFormsThrough(Handle rule) {
  for (const Handle earlier : textRules_) {
    if (earlier >= rule) break;
    const std::vector<Step>& steps = forming_[earlier].steps;
    if (std::any_of(steps.begin(), steps.end(),
                    [&](const Step& step) { return step.rule == rule; }))
      KeepForms(earlier);
  }
}

void RuleSet::KeepOverlaps(Handle rule, Handle later) {
  Forming& forming = forming_[rule];
  const std::string_view from = slots_[later].rule.from;
  std::vector<std::ptrdiff_t>& offsets = offsets_;
  // The To text alone, for ApplyQueued; until a step, it is also the one pass's text.
  const bool passedIsTo = forming.steps.empty();
  if (!passedIsTo || forming.anywhere) {
    Overlaps(slots_[rule].rule.to, from, 0, offsets);
    if (!offsets.empty()) forming.forms.push_back(later);
    if (forming.anywhere) return;
  }
  const std::size_t limit = thresholds::kOverlapLimit - forming.overlaps.size();
  const std::string_view passed = PassedTo(rule);
  Overlaps(passed, from, limit, offsets);
  if (offsets.empty()) return;
  if (passedIsTo) forming.forms.push_back(later);
  if (offsets.size() > limit) {
    // Long texts that agree at many offsets: no check beside each insertion pays.
    forming.anywhere = true;
    forming.overlaps = std::vector<Overlap>();
    return;
  }
  const auto to = static_cast<std::ptrdiff_t>(passed.size());
  const auto length = static_cast<std::ptrdiff_t>(from.size());
  bool within = false;
  for (const std::ptrdiff_t offset : offsets) {
    if (offset >= 0 && offset + length <= to) {
      within = true;
      continue;
    }
    forming.overlaps.push_back(
        {later, static_cast<std::uint32_t>(std::max<std::ptrdiff_t>(-offset, 0)),
         static_cast<std::uint32_t>(std::max<std::ptrdiff_t>(offset + length - to, 0))});
  }
  // The occurrences within the text are replaced there, as in the line.
  if (within) {
    const std::uint32_t count = ReplaceWithin(passed, from, slots_[later].rule.to, scratch_);
    forming.steps.push_back({later, count});
    forming.to = PaddedTo(scratch_);
  }
}

std::size_t RuleSet::RankFrom(Handle first) const {
  return static_cast<std::size_t>(std::lower_bound(textRules_.begin(), textRules_.end(), first) -
                                  textRules_.begin());
}

RuleSet::Handle RuleSet::NextBlank(Handle minRule) const {
  const auto it = std::lower_bound(blankRules_.begin(), blankRules_.end(), minRule);
  return it == blankRules_.end() ? kNoRule : *it;
}

void RuleSet::NewQueue() {
  queue_.clear();
  if (++stamp_ == 0) {  // the stamps wrapped: none of the old marks may look current
    std::fill(queuedStamp_.begin(), queuedStamp_.end(), 0);
    stamp_ = 1;
  }
}

void RuleSet::Take(Handle rule, std::size_t start) {
  // The scan gives the starts of one rule in ascending order: the first is the one kept.
  if (queuedStamp_[rule] == stamp_) return;
  queuedStamp_[rule] = stamp_;
  firstAt_[rule] = start;
  queue_.push_back(rule);
  std::push_heap(queue_.begin(), queue_.end(), std::greater<>());
}

void RuleSet::Queue(std::string_view line, std::size_t begin, std::size_t end,
                    std::size_t touchBegin, std::size_t touchEnd, Handle minRule) {
  const std::string_view window = line.substr(begin, end - begin);
  if (minRule == 0 && touchBegin <= begin && touchEnd >= end) {  // a whole new scan
    matcher_.Scan(window,
                  [&](std::size_t start, std::uint32_t rule) { Take(rule, start + begin); });
    return;
  }
  matcher_.Scan(window, [&](std::size_t start, std::uint32_t rule) {
    if (rule < minRule) return;
    start += begin;
    const std::size_t length = slots_[rule].rule.from.size();
    if (start >= touchEnd || start + length <= touchBegin) return;
    Take(rule, start);
  });
}

std::size_t RuleSet::Replace(std::string& line, std::string_view from, std::string_view to,
                             std::size_t start, std::size_t& insertedBegin,
                             std::size_t& insertedEnd) {
  const std::string_view text = line;
  std::size_t at = FindText(text, from, start);
  if (at == std::string_view::npos) return 0;
  insertedBegin = at;
  std::size_t count = 0;
  if (from.size() == to.size()) {
    std::size_t last = at;
    for (; at != std::string_view::npos; at = FindText(text, from, at + from.size())) {
      std::memcpy(line.data() + at, to.data(), to.size());
      last = at;
      ++count;
    }
    insertedEnd = last + to.size();
    return count;
  }
  // Otherwise the line is built anew, in one pass.
  scratch_.clear();
  std::size_t done = 0;
  for (; at != std::string_view::npos; at = FindText(text, from, done)) {
    scratch_.append(text.data() + done, at - done).append(to);
    done = at + from.size();
    ++count;
  }
  insertedEnd = scratch_.size();
  scratch_.append(text.data() + done, text.size() - done);
  line.swap(scratch_);
  return count;
}

bool RuleSet::ToHoldsLater(Handle rule) {
  Slot& slot = slots_[rule];
  // Removals only make the answer too cautious; an added text may change it.
  if (slot.toCheckedAt != appends_) {
    slot.toHoldsLater = false;
    matcher_.Scan(slot.rule.to, [&](std::size_t, std::uint32_t other) {
      return slot.toHoldsLater = other > rule;
    });
    slot.toCheckedAt = appends_;
  }
  return slot.toHoldsLater;
}

RuleSet::Rewrite RuleSet::RewriteLine(std::string_view line, std::string& out) {
  // The line with room behind it, and then the result.
  roomyLine_.assign(line).append(kCopyBlock, '\0');
  const std::string_view roomy = std::string_view(roomyLine_).substr(0, line.size());
  const Rewrite rewrite = RewriteLine(roomy);
  if (rewrite == Rewrite::kWritten) {
    out.resize(rewrittenSize_ + kCopyBlock);
    WriteRewritten(roomy, out.data());
    out.resize(rewrittenSize_);
  }
  return rewrite;
}

RuleSet::Rewrite RuleSet::RewriteLine(std::string_view line) {
  found_.clear();
  foundQueued_ = false;
  if (live_ == 0) return Rewrite::kUntouched;
  if (line.size() > thresholds::kLongLine) return RewriteLongLine(line);
  matcher_.ScanWithRoom(line, [this](std::size_t start, std::uint32_t rule) {
    found_.push_back({start, rule});
  });
  if (!blankRules_.empty()) {
    // A blank-line rule may fill the line, or the line that the rules before it leave.
    return found_.empty() && !IsBlank(line) ? Rewrite::kUntouched : Rewrite::kApplyFound;
  }
  if (found_.empty()) return Rewrite::kUntouched;
  return PlanOnePass(line) ? Rewrite::kWritten : Rewrite::kApplyFound;
}

void RuleSet::ApplyFound(std::string& line, RuleObserver* observer) {
  if (!foundQueued_) {
    NewQueue();
    for (const Found& found : found_) Take(found.rule, found.start);
  }
  foundQueued_ = false;
  ApplyQueued(line, observer);
}

void RuleSet::Apply(std::string& line, RuleObserver* observer) {
  if (live_ == 0) return;
  NewQueue();
  Queue(line, 0, line.size(), 0, line.size(), 0);
  ApplyQueued(line, observer);
}

void RuleSet::ApplyQueued(std::string& line, RuleObserver* observer) {
  // Until a rule changes the line, the scan's first positions hold and searches start there.
  bool scanned = true;
  const std::size_t reach = matcher_.LongestText();
  Handle minRule = 0;    // every rule before it has had its turn
  std::size_t rank = 0;  // the place in textRules_ of the first text rule from minRule on
  // The checks and scans after the changes may cost what the plain loop would have spent on
  // the rules that were skipped, one more scan of the line and a few calls; past that, the
  // rest of the line is taken rule by rule.
  std::uint64_t budget =
      thresholds::kScanWeight * line.size() + thresholds::kFreeCalls * thresholds::kCallCost;
  std::uint64_t spent = 0;
  const auto afford = [&](std::uint64_t cost) {
    spent += cost;
    return spent <= budget;
  };
  for (;;) {
    const Handle blank = blankRules_.empty() || !IsBlank(line) ? kNoRule : NextBlank(minRule);
    const Handle next = queue_.empty() ? kNoRule : queue_.front();
    if (blank == kNoRule && next == kNoRule) break;
    if (blank < next) {
      const Rule& rule = slots_[blank].rule;
      line.assign(rule.to).push_back('\n');
      if (observer != nullptr) observer->FilledBlank(rule);
      // A new line: what follows is found by a scan of it.
      minRule = blank + 1;
      rank = RankFrom(minRule);
      if (!afford(thresholds::kScanWeight * line.size() + thresholds::kCallCost))
        return ApplyRuleByRule(line, minRule, observer);
      NewQueue();
      Queue(line, 0, line.size(), 0, line.size(), minRule);
      scanned = true;
      continue;
    }
    std::pop_heap(queue_.begin(), queue_.end(), std::greater<>());
    queue_.pop_back();
    minRule = next + 1;
    budget += static_cast<std::uint64_t>(rank_[next] - rank) *
              (line.size() + thresholds::kCallCost);  // skipped
    rank = rank_[next] + 1;
    const Rule& rule = slots_[next].rule;
    std::size_t insertedBegin = 0;
    std::size_t insertedEnd = 0;
    const std::size_t count =
        Replace(line, rule.from, rule.to, scanned ? firstAt_[next] : 0, insertedBegin, insertedEnd);
    if (count == 0) continue;  // an earlier rule took its occurrences away
    scanned = false;
    if (rule.useCount != nullptr) *rule.useCount += static_cast<std::int64_t>(count);
    if (observer != nullptr) observer->Replaced(rule, line);
    if (formsKept_) {
      // Few rules: the later ones that this rule's To text can help to form are known, and
      // one of them is new in the line only where it overlaps the inserted texts or spans
      // the join where a deletion closed the line up. Once formed, it stays in the line
      // until a later change overlaps it, which then queues what that change forms.
      for (const Handle later : forming_[next].forms) {
        if (!slots_[later].live || queuedStamp_[later] == stamp_) continue;
        const std::string_view text = slots_[later].rule.from;
        const std::size_t begin =
            insertedBegin >= text.size() ? insertedBegin - text.size() + 1 : 0;
        const std::size_t end = std::min(line.size(), insertedEnd + text.size() - 1);
        if (!afford(end - begin + thresholds::kCallCost))
          return ApplyRuleByRule(line, minRule, observer);
        if (FindText(std::string_view(line).substr(begin, end - begin), text, 0) !=
            std::string_view::npos) {
          Take(later, 0);
        }
      }
      continue;
    }
    // A later From text that is new in the line overlaps the inserted texts, or spans the
    // join where a deletion closed the line up. Each two bytes side by side in it are two
    // bytes side by side in some From text, so it lies within the run of such pairs that
    // reaches across the ends of the inserted texts, and within `reach` of them.
    const auto joined = [&](std::size_t at) {
      return matcher_.Joins(static_cast<unsigned char>(line[at - 1]),
                            static_cast<unsigned char>(line[at]));
    };
    std::size_t begin = insertedBegin;
    const std::size_t leftmost = insertedBegin > reach ? insertedBegin - reach : 0;
    while (begin > leftmost && joined(begin)) --begin;
    if (insertedEnd == insertedBegin && begin == insertedBegin) continue;  // nothing spans it
    std::size_t end = insertedEnd;
    const std::size_t rightmost = std::min(line.size(), insertedEnd + reach);
    while (end < rightmost && end > 0 && joined(end)) ++end;
    // One inserted text that nothing reaches across: only a later From text within it counts.
    if (count == 1 && begin == insertedBegin && end == insertedEnd && !ToHoldsLater(next)) continue;
    if (!afford(thresholds::kScanWeight * (end - begin) + thresholds::kCallCost))
      return ApplyRuleByRule(line, minRule, observer);
    Queue(line, begin, end, insertedBegin, insertedEnd, minRule);
  }
}

}  // namespace texweave

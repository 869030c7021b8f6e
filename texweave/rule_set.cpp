/*
 * Applies an ordered list of replacements to one line at a time, each rule working on what the
 * rules before it left. Assign groups the rules by their first one or two bytes and builds the
 * tables that the searches read, so it comes before Apply. Apply tracks a small rule set with one
 * scan and a mask of rules that may still match; for a larger set it searches the line again after
 * each rule. Both ways go forward through the rule numbers only. Scan positions and a scratch
 * string are kept in the object, so it can work on only one line at a time.
 */
#include "rule_set.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "white_space.hpp"

namespace texweave {
namespace {

// One bit for each two-byte value, 65536 in all, which makes windowBits_ 1024 words long.
constexpr std::size_t kWindowCount = 1 << 16;

// The first byte is the low one: "ab" gives 0x61 | 0x62 << 8 = 0x6261. The key is always below
// 65536, so it indexes windowBits_ and pairSlot_ without a check.
std::uint32_t WindowKey(unsigned char first, unsigned char second) {
  return first | static_cast<std::uint32_t>(second) << 8;
}

// Byte comparison and search for the short texts of a line, where a library call costs more
// than the work itself.
bool SameBytes(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// `what` must not be empty, since its first byte is read; rules with an empty From text never come
// here. The size test goes first because text.size() - m would wrap around for a longer `what`.
std::size_t FindText(std::string_view text, std::string_view what, std::size_t from) {
  const std::size_t m = what.size();
  if (m > text.size() || from > text.size() - m) return std::string_view::npos;
  const char* const base = text.data();
  const char* at = base + from;
  const char* const last = base + (text.size() - m);
  while (at <= last) {
    // The search stops at the last start where all of `what` still fits, so the comparison below
    // cannot read past the text.
    const auto* hit = static_cast<const char*>(
        std::memchr(at, what[0], static_cast<std::size_t>(last - at) + 1));
    if (hit == nullptr) break;
    if (SameBytes(hit + 1, what.data() + 1, m - 1)) return static_cast<std::size_t>(hit - base);
    at = hit + 1;
  }
  return std::string_view::npos;
}

// Whether a text `to`, put into a line, can be part of a new occurrence of `from`: `from`
// lies inside `to`, `to` inside `from`, or an end of `to` overlaps the other end of `from`.
bool CanForm(std::string_view to, std::string_view from) {
  if (to.find(from) != std::string_view::npos || from.find(to) != std::string_view::npos) {
    return true;
  }
  // With `to` "xab" and `from` "abc", n = 2 finds that `to` ends with "ab": a "c" already standing
  // after it in the line would complete "abc".
  for (std::size_t n = 1; n < std::min(to.size(), from.size()); ++n) {
    if (to.ends_with(from.substr(0, n)) || to.starts_with(from.substr(from.size() - n))) {
      return true;
    }
  }
  return false;
}

void SetBit(std::uint64_t* mask, std::size_t bit) {
  mask[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

bool HasBit(const std::uint64_t* mask, std::size_t bit) {
  return (mask[bit / 64] >> (bit % 64) & 1) != 0;
}

// The first set bit at or after `from` in a mask of `words` words, or words * 64.
std::size_t NextBit(const std::uint64_t* mask, std::size_t words, std::size_t from) {
  for (std::size_t w = from / 64; w < words; ++w) {
    std::uint64_t bits = mask[w];
    // Only the first word has bits to drop: from = 70 starts in word 1 and clears its bits 0 to 5.
    if (w == from / 64) bits &= ~std::uint64_t{0} << (from % 64);
    if (bits != 0) return w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  }
  return words * 64;
}

}  // namespace

// With a limit of 0, every rule set that is not empty takes the rescanning way.
RuleSet::RuleSet(std::size_t maxTracked) : maxTracked_(std::min(maxTracked, kMaxTracked)) {}

void RuleSet::Assign(std::vector<Rule> rules) {
  rules_ = std::move(rules);
  tracked_ = rules_.size() <= maxTracked_;
  blankRules_.clear();
  // One entry more than there are bytes, so that singleStart_[c + 1] also exists for byte 255.
  singleStart_.assign(257, 0);
  singleRules_.clear();
  pairKeys_.clear();
  pairStart_.clear();
  pairRules_.clear();
  windowBits_.assign(kWindowCount / 64, 0);
  auto setWindow = [this](std::uint32_t key) { SetBit(windowBits_.data(), key); };

  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;  // key, rule
  std::vector<std::uint32_t> singleCount(256, 0);
  for (std::uint32_t i = 0; i < rules_.size(); ++i) {
    const std::string_view from = rules_[i].from;
    if (from.empty()) {
      blankRules_.push_back(i);
    } else if (from.size() == 1) {
      const auto c = static_cast<unsigned char>(from[0]);
      ++singleCount[c];
      // A one-byte From text matches whatever follows it, so all 256 windows are marked. The one
      // with a zero second byte also serves the last byte of a line, which is looked up as if a
      // zero followed.
      for (unsigned next = 0; next < 256; ++next) setWindow(WindowKey(c, static_cast<unsigned char>(next)));
    } else {
      const std::uint32_t key =
          WindowKey(static_cast<unsigned char>(from[0]), static_cast<unsigned char>(from[1]));
      pairs.emplace_back(key, i);
      setWindow(key);
    }
  }
  // Running sums: with two rules for "a" (97) and one for "b", entries 97, 98 and 99 are 0, 2 and
  // 3, so the rules of "a" are at 0 and 1.
  for (std::size_t c = 0; c < 256; ++c) singleStart_[c + 1] = singleStart_[c] + singleCount[c];
  singleRules_.resize(singleStart_[256]);
  std::vector<std::uint32_t> fill(singleStart_.begin(), singleStart_.end() - 1);
  for (std::uint32_t i = 0; i < rules_.size(); ++i) {
    if (rules_[i].from.size() == 1) {
      singleRules_[fill[static_cast<unsigned char>(rules_[i].from[0])]++] = i;
    }
  }
  // The pairs were added in rule order, and a stable sort keeps that order within a key.
  // FirstCandidate relies on it when it stops early.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i == 0 || pairs[i].first != pairs[i - 1].first) {
      pairKeys_.push_back(pairs[i].first);
      pairStart_.push_back(static_cast<std::uint32_t>(i));
    }
    pairRules_.push_back(pairs[i].second);
  }
  // An end mark, so that the last key also has a next start to end its range.
  pairStart_.push_back(static_cast<std::uint32_t>(pairs.size()));

  pairSlot_.clear();
  formsMasks_.clear();
  std::fill(std::begin(blankMask_), std::end(blankMask_), 0);
  if (!tracked_) return;
  pairSlot_.assign(kWindowCount, 0);
  for (std::size_t slot = 0; slot < pairKeys_.size(); ++slot) {
    // Stored one higher, because 0 means that no From text starts with this pair.
    pairSlot_[pairKeys_[slot]] = static_cast<std::uint8_t>(slot + 1);
  }
  for (std::uint32_t rule : blankRules_) SetBit(blankMask_, rule);
  // A rule with an empty To text joins the text on both sides of what it removed, which can
  // form any longer From text; a blank-line rule, once it has filled a line, is handled by a
  // scan of the new line.
  formsMasks_.assign(rules_.size() * kWords, 0);
  for (std::size_t j = 0; j < rules_.size(); ++j) {
    const std::string_view to = rules_[j].to;
    // Only later rules matter, since a rule already passed is not tried again on this line.
    for (std::size_t k = j + 1; k < rules_.size(); ++k) {
      const std::string_view from = rules_[k].from;
      if (from.empty()) continue;
      // The empty To text is tested apart, as CanForm would say yes to everything for it. Joining
      // two sides cannot create a one-byte text that was not there before.
      if (to.empty() ? from.size() > 1 : CanForm(to, from)) SetBit(&formsMasks_[j * kWords], k);
    }
  }
}

// When this returns false, `begin` and `end` are left unset and must not be read.
bool RuleSet::PairRange(std::uint32_t key, std::uint32_t& begin, std::uint32_t& end) const {
  std::size_t slot;
  if (tracked_) {
    if (pairSlot_[key] == 0) return false;
    slot = pairSlot_[key] - 1u;
  } else {
    const auto it = std::lower_bound(pairKeys_.begin(), pairKeys_.end(), key);
    if (it == pairKeys_.end() || *it != key) return false;
    slot = static_cast<std::size_t>(it - pairKeys_.begin());
  }
  begin = pairStart_[slot];
  end = pairStart_[slot + 1];
  return true;
}

// Returns the next position where a From text may start, or n. A hit is only a hint for texts of
// two or more bytes: the callers still compare the rest.
[[gnu::always_inline]] inline std::size_t RuleSet::NextWindow(const unsigned char* p, std::size_t i,
                                                             std::size_t n) const {
  const std::uint64_t* bits = windowBits_.data();
  const auto hit = [bits, p](std::size_t at) {
    const std::uint32_t key = WindowKey(p[at], p[at + 1]);
    return bits[key >> 6] >> (key & 63) & 1;
  };
  // Four windows a step, with one branch for all four; most windows hit nothing.
  for (; i + 4 < n; i += 4) {
    // Leaves i at the start of the group of four; the loop below finds which window it was.
    if ((hit(i) | hit(i + 1) | hit(i + 2) | hit(i + 3)) != 0) break;
  }
  for (; i + 1 < n; ++i) {
    if (hit(i) != 0) return i;
  }
  if (i + 1 == n && (bits[p[i] >> 6] >> (p[i] & 63) & 1) != 0) return i;  // the last window
  return n;
}

// `found` has to come in cleared, as rules already marked are skipped. Positions rise, so the
// first match recorded for a rule is its leftmost.
void RuleSet::Scan(std::string_view line, Mask found) {
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
  for (std::size_t i = NextWindow(p, 0, n); i < n; i = NextWindow(p, i + 1, n)) {
    for (std::uint32_t j = singleStart_[p[i]]; j < singleStart_[p[i] + 1u]; ++j) {
      const std::uint32_t rule = singleRules_[j];
      if (HasBit(found, rule)) continue;
      SetBit(found, rule);
      firstAt_[rule] = i;
    }
    std::uint32_t begin;
    std::uint32_t end;
    if (i + 1 == n || !PairRange(WindowKey(p[i], p[i + 1]), begin, end)) continue;
    for (std::uint32_t j = begin; j < end; ++j) {
      const std::uint32_t rule = pairRules_[j];
      if (HasBit(found, rule)) continue;
      const std::string_view from = rules_[rule].from;
      // The key has already matched two bytes, so only the rest is compared, after the check that
      // the text fits in what is left of the line.
      if (from.size() <= n - i &&
          SameBytes(line.data() + i + 2, from.data() + 2, from.size() - 2)) {
        SetBit(found, rule);
        firstAt_[rule] = i;
      }
    }
  }
}

// Returns the lowest rule number from `start` on that matches the line as it is now, or
// rules_.size() when none does.
std::size_t RuleSet::FirstCandidate(std::string_view line, std::size_t start) const {
  std::size_t best = rules_.size();
  if (!blankRules_.empty() && IsBlank(line)) {
    const auto it = std::lower_bound(blankRules_.begin(), blankRules_.end(), start);
    if (it != blankRules_.end()) best = *it;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
  // No rule can beat `start` itself, so the search ends as soon as that one is found.
  for (std::size_t i = 0; i < n && best > start; ++i) {
    const std::uint32_t key = WindowKey(p[i], i + 1 < n ? p[i + 1] : 0);
    if ((windowBits_[key >> 6] >> (key & 63) & 1) == 0) continue;
    for (std::uint32_t j = singleStart_[p[i]]; j < singleStart_[p[i] + 1u]; ++j) {
      const std::uint32_t rule = singleRules_[j];
      if (rule < start) continue;
      best = std::min<std::size_t>(best, rule);
      break;
    }
    std::uint32_t begin;
    std::uint32_t end;
    if (i + 1 == n || !PairRange(key, begin, end)) continue;
    for (std::uint32_t j = begin; j < end; ++j) {
      const std::uint32_t rule = pairRules_[j];
      if (rule < start) continue;
      // Rule numbers rise within a key, so nothing after this one can be better.
      if (rule >= best) break;
      const std::string_view from = rules_[rule].from;
      if (from.size() <= n - i &&
          SameBytes(line.data() + i + 2, from.data() + 2, from.size() - 2)) {
        best = rule;
        break;
      }
    }
  }
  return best;
}

// Replaces from left to right without searching the new text again: "aa" to "a" turns "aaaa" into
// "aa" and returns 2.
std::size_t RuleSet::Replace(std::string& line, std::string_view from, std::string_view to,
                             std::size_t start) {
  const std::string_view text = line;
  std::size_t at = FindText(text, from, start);
  if (at == std::string_view::npos) return 0;
  std::size_t count = 0;
  // Equal lengths move nothing, so the bytes are overwritten during the search, which goes on
  // behind each new text.
  if (from.size() == to.size()) {
    for (; at != std::string_view::npos; at = FindText(text, from, at + from.size())) {
      std::memcpy(line.data() + at, to.data(), to.size());
      ++count;
    }
    return count;
  }
  // A few occurrences are replaced in place, the last first, so that each move of the rest
  // of the line leaves the positions before it as they were.
  constexpr std::size_t kInPlace = 4;
  std::size_t found[kInPlace];
  for (; at != std::string_view::npos && count < kInPlace;
       at = FindText(text, from, at + from.size())) {
    found[count++] = at;
  }
  // No position left means four occurrences or fewer. A fifth leaves `at` on it, and the line is
  // rebuilt in scratch_ instead.
  if (at == std::string_view::npos) {
    for (std::size_t i = count; i-- > 0;) line.replace(found[i], from.size(), to);
    return count;
  }
  scratch_.clear();
  std::size_t done = 0;
  for (std::size_t i = 0; i < count; ++i) {
    scratch_.append(text.data() + done, found[i] - done).append(to);
    done = found[i] + from.size();
  }
  for (; at != std::string_view::npos; at = FindText(text, from, done)) {
    scratch_.append(text.data() + done, at - done).append(to);
    done = at + from.size();
    ++count;
  }
  scratch_.append(text.data() + done, text.size() - done);
  // Until here `text` still views the unchanged line. The swap leaves the old buffer in scratch_
  // for a later call.
  line.swap(scratch_);
  return count;
}

void RuleSet::Apply(std::string& line, RuleObserver* observer) {
  if (rules_.empty()) return;
  if (tracked_) {
    ApplyTracked(line, observer);
  } else {
    ApplyRescanning(line, observer);
  }
}

// With rule 0 "a" to "b" and rule 1 "b" to "c", the scan of "a" marks only rule 0. Its forms mask
// then adds rule 1, and the line ends as "c". In the opposite order "a" would end as "b".
void RuleSet::ApplyTracked(std::string& line, RuleObserver* observer) {
  Mask candidates = {};
  Scan(line, candidates);
  // Blank-line rules are always candidates, because an earlier rule may empty the line; IsBlank
  // decides when their turn comes.
  for (std::size_t w = 0; w < kWords; ++w) candidates[w] |= blankMask_[w];
  // Until a rule changes the line, the scan's first positions hold and searches start there.
  bool scanned = true;
  for (std::size_t k = NextBit(candidates, kWords, 0); k < rules_.size();
       k = NextBit(candidates, kWords, k + 1)) {
    const Rule& rule = rules_[k];
    if (rule.from.empty()) {
      if (!IsBlank(line)) continue;
      // The assignment replaces the whole line, its line end included, so a new one is added.
      line.assign(rule.to).push_back('\n');
      if (observer != nullptr) observer->FilledBlank(rule);
      // A new line: what follows is found by a scan of it.
      std::fill(std::begin(candidates), std::end(candidates), 0);
      Scan(line, candidates);
      for (std::size_t w = 0; w < kWords; ++w) candidates[w] |= blankMask_[w];
      scanned = true;
      continue;
    }
    const std::size_t count = Replace(line, rule.from, rule.to, scanned ? firstAt_[k] : 0);
    if (count == 0) continue;  // an earlier rule took its occurrences away
    scanned = false;
    if (rule.useCount != nullptr) *rule.useCount += static_cast<std::int64_t>(count);
    if (observer != nullptr) observer->Replaced(rule, line);
    const std::uint64_t* forms = &formsMasks_[k * kWords];
    // Bits are only added. A rule whose text has gone stays marked and is dropped by its count of
    // 0.
    for (std::size_t w = 0; w < kWords; ++w) candidates[w] |= forms[w];
  }
}

// FirstCandidate has just matched the rule against the current line, so neither the blank test nor
// a count of 0 needs handling here. Going on from k + 1 ends the loop even when a To text contains
// its own From text.
void RuleSet::ApplyRescanning(std::string& line, RuleObserver* observer) {
  for (std::size_t k = FirstCandidate(line, 0); k < rules_.size();
       k = FirstCandidate(line, k + 1)) {
    const Rule& rule = rules_[k];
    if (rule.from.empty()) {
      line.assign(rule.to).push_back('\n');
      if (observer != nullptr) observer->FilledBlank(rule);
      continue;
    }
    const std::size_t count = Replace(line, rule.from, rule.to, 0);
    if (rule.useCount != nullptr) *rule.useCount += static_cast<std::int64_t>(count);
    if (observer != nullptr) observer->Replaced(rule, line);
  }
}

}  // namespace texweave

// SPDX-License-Identifier: MIT
#pragma once
// A list of replacement rules applied to a line in turn, as a plain loop of one replacement
// per rule would apply them: each rule works on the line as the rules before it left it,
// replaces every occurrence left to right without overlaps, and never searches its own
// inserted text again. A rule with an empty From text fills a blank line instead.
//
// One scan of the line finds every rule whose From text occurs in it; the others would change
// nothing and are skipped. A rule that changes the line can bring a later rule's From text
// into being only across the text it put in: with few rules, which later rules each To text
// can help to form, and at which offsets, is known in advance, and where none is formed, the
// line is written in one pass from what the scan found; with many, only the window around
// the inserted texts is scanned again, for the later rules. Where those checks and scans would
// come to cost more than the rules that the scan let it skip, the rest of the line is taken
// rule by rule, as the plain loop takes it: a line never costs much more than that loop. Rules
// can be added at the end and removed anywhere while the set is in use, each at a cost that
// does not grow with the number of rules.
//
// What the scan keeps for a line stays in proportion to it: past kLongLine bytes, a line whose
// occurrences stand closer than kBytesPerFound bytes on the average keeps only each rule's
// first occurrence, and its rules are applied in turn from there. The thresholds are in
// thresholds.hpp, the paths of a line in README.md.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "line_output.hpp"
#include "literal_matcher.hpp"
#include "thresholds.hpp"
#include "tool/copy_blocks.hpp"

namespace texweave {

struct Rule {
  std::string_view from;  // empty: a blank-line rule
  std::string_view to;
  std::int64_t* useCount = nullptr;  // receives the replacements; null: not counted
};

// Told of every rule that changed a line.
class RuleObserver {
 public:
  virtual ~RuleObserver() = default;
  virtual void Replaced(const Rule& rule, std::string_view line) = 0;
  virtual void FilledBlank(const Rule& rule) = 0;
};

class RuleSet {
 public:
  using Handle = std::uint32_t;

  // `compactLimit` is handed to the matcher (thresholds::kCompactLimit, or kNeverCompact).
  explicit RuleSet(std::size_t compactLimit = thresholds::kCompactLimit);

  // The rules, in the order of application, in place of any before; their texts must
  // outlive their use in the set.
  void Assign(std::vector<Rule> rules);
  // Makes room for `rules` rules in all, so that appending them grows no table on the way.
  void Reserve(std::size_t rules);
  // Adds a rule after all others; its texts must outlive its use in the set.
  Handle Append(const Rule& rule);
  void Remove(Handle rule);
  // Gives a rule a new To text.
  void SetTo(Handle rule, std::string_view to);
  // Prepares the rules for many lines after many appends.
  void Settle() { matcher_.Settle(); }
  std::size_t Size() const { return live_; }

  // Applies every rule in turn to `line`.
  void Apply(std::string& line, RuleObserver* observer = nullptr);
  // Applies every rule from `first` on in turn to `line`, as the plain loop does: each one
  // searches the whole line.
  void ApplyRuleByRule(std::string& line, Handle first = 0, RuleObserver* observer = nullptr);

  enum class Rewrite {
    kUntouched,   // Apply would change or count nothing
    kWritten,     // the line is rewritten in one pass, and the counts are done
    kApplyFound,  // what the scan found is kept: ApplyFound must be called with the same bytes
  };
  // Does what Apply does to `line`, from one scan of it, where it can: after kWritten,
  // WriteRewritten writes the result, of RewrittenSize() bytes. Otherwise keeps what the scan
  // found for ApplyFound. REQUIRES: kCopyBlock bytes readable after `line`.
  Rewrite RewriteLine(std::string_view line);
  std::size_t RewrittenSize() const { return rewrittenSize_; }
  // Writes the line that RewriteLine has just rewritten, given the same bytes, to `to`, in
  // whole copy blocks. REQUIRES: kCopyBlock bytes readable after `line` and writable after
  // the RewrittenSize() bytes at `to`.
  void WriteRewritten(std::string_view line, char* to) const;
  // RewriteLine, with the result of kWritten in `out`.
  Rewrite RewriteLine(std::string_view line, std::string& out);
  // Apply, for the line that RewriteLine has just scanned.
  void ApplyFound(std::string& line, RuleObserver* observer = nullptr);

  // What became of a line that TakeLine took.
  enum class LineFate {
    kWritten,    // written to the output, as it stood or rewritten in one pass
    kUnchanged,  // no rule changes it, and the output had no room for it: the caller writes it
    kChanged,    // changed into `changed`, for the caller to write or leave out
  };
  // The engine's door for a whole line: does what Apply does to `line`, and writes the result
  // to `output` where it can, from the one scan (RewriteLine). `mayLeaveOut`: the caller may
  // leave a line out (blank-line removal), so a changed line goes back to it.
  // REQUIRES: kCopyBlock bytes readable after `line`.
  template <LineOutput Output>
  LineFate TakeLine(std::string_view line, Output& output, std::string& changed, bool mayLeaveOut);

  // Whether TakeRun may take runs of lines: no From text holds a newline, so no occurrence
  // spans two lines; and no blank-line rule, which a bare newline would meet.
  bool TakesRuns() const { return blankRules_.empty() && newlineTexts_ == 0; }
  // The engine's door for a run of whole lines: does what Apply does to each of them in turn,
  // and writes the results to `output`, from one scan of the run; a line whose one pass cannot
  // be planned is taken as ApplyFound takes it, in `changed`: past the rules whose forms are
  // known, every line that holds an occurrence. False when a write failed.
  // REQUIRES: TakesRuns(); every line of `run` ends with its newline; kCopyBlock bytes
  // readable after `run`.
  template <LineOutput Output>
  bool TakeRun(std::string_view run, Output& output, std::string& changed);

 private:
  static constexpr std::uint64_t kNotChecked = ~std::uint64_t{0};
  // A later rule's From text, placed against a To text so that the two agree where they
  // overlap: `before` of its bytes stand before the To text and `after` after it.
  struct Overlap {
    Handle later;
    std::uint32_t before;
    std::uint32_t after;
  };
  struct Slot {
    Rule rule;
    bool live = false;
    bool toHoldsLater = false;                // a later rule's From text occurs in the To text
    std::uint64_t toCheckedAt = kNotChecked;  // the count of appends when that was found
  };
  // A later rule's replacements within a text that the one pass puts in.
  struct Step {
    Handle rule;
    std::uint32_t count;
  };
  // What a rule's To text does to the later rules. The one pass puts in the text as the later
  // rules leave it, each replacing the occurrences that lie wholly within it, as they would in
  // the line: unless one of their From texts may form across its ends.
  struct Forming {
    std::vector<Handle> forms;  // later rules the To text itself can help to form
    std::vector<Step> steps;    // the later rules that replace within the text, in order
    // Every offset at which a later From text agrees with the text across an end of it, as
    // the text stands when that rule has its turn, up to kOverlapLimit.
    std::vector<Overlap> overlaps;
    bool anywhere = false;  // beyond: any insertion of it may form one
    std::string to;         // the text the one pass puts in, and a copy block of room behind it
  };

  // A line of a run: [begin, end), its newline included.
  struct LineSpan {
    std::size_t begin;
    std::size_t end;
  };
  // The line of `run` that holds the byte at `at`.
  static LineSpan LineAround(std::string_view run, std::size_t at);
  // Leaves the line of `run` that holds found_[i] out of the pass (badLines_), and returns
  // the place in found_ of the first occurrence after that line.
  std::size_t LeaveOutLineOf(std::string_view run, std::size_t i);
  // Plans the one pass of every line of `run` from found_, into chosen_, and lists in
  // badLines_, by start, the lines whose pass cannot be planned; their changes in chosen_
  // are to be passed over.
  void PlanRun(std::string_view run);
  // The line `bad` of `run`, in `changed`, with every rule applied as ApplyFound applies them,
  // from the occurrences in found_; `next`, the first of them not yet passed, is left past
  // the line's: the lines go in order.
  void ApplyLineOfRun(std::string_view run, LineSpan bad, std::size_t& next, std::string& changed);
  // Writes line[done, stop) to `to` with chosen_[first, last) made, in whole copy blocks, and
  // returns the end of what it wrote. REQUIRES: as WriteRewritten.
  char* WriteChanges(std::string_view line, std::size_t done, std::size_t stop, std::size_t first,
                     std::size_t last, char* to) const;
  // The same bytes through Write, piece by piece, where the output has no room for them whole.
  template <LineOutput Output>
  bool PutChanges(std::string_view line, std::size_t done, std::size_t stop, std::size_t first,
                  std::size_t last, Output& output) const;

  // RewriteLine, for a line longer than thresholds::kLongLine.
  Rewrite RewriteLongLine(std::string_view line);
  // The place in textRules_ of the first text rule from `first` on, or its size.
  std::size_t RankFrom(Handle first) const;
  // Whether a From text of a rule after `rule` occurs in its To text.
  bool ToHoldsLater(Handle rule);

  // Queues `rule`, first found at `start`, unless it is already queued.
  void Take(Handle rule, std::size_t start);
  // Applies the queued rules and what they bring into the line.
  void ApplyQueued(std::string& line, RuleObserver* observer);
  // Chooses the occurrences that the plain loop would replace, for WriteRewritten, and counts
  // them, or returns false, counting nothing, when they overlap or a rule's To text may form
  // a later From text in the line.
  bool PlanOnePass(std::string_view line);
  // Whether the To text of chosen_[c], put in by one pass in place of its occurrence, may form
  // a later rule's From text. REQUIRES: formsKept_; chosen_ by start.
  bool MayForm(std::string_view line, std::size_t c) const {
    const Forming& forming = forming_[chosen_[c].rule];
    return forming.overlaps.empty() ? forming.anywhere : MayFormBeside(line, c);
  }
  // MayForm, for a rule whose To text agrees with later From texts at some offsets.
  bool MayFormBeside(std::string_view line, std::size_t c) const;
  // The bytes around chosen_[c] that stand as the line has them: [begin, end), up to the
  // changes on either side or to an end of the line.
  struct Known {
    std::size_t begin;
    std::size_t end;
    bool lineBegins;  // begin is the start of the line, not the end of another change
    bool lineEnds;    // end is the end of the line
  };
  Known KnownAround(std::string_view line, std::size_t c) const;
  // Notes whether and where `rule`'s To text can help to form `later`'s From text, and what
  // `later` makes of it in the one pass. REQUIRES: every text rule between them noted.
  void KeepOverlaps(Handle rule, Handle later);
  // Notes the forms of `rule` anew, against every later text rule.
  void KeepForms(Handle rule);
  // Notes anew the forms of every earlier rule in whose one-pass text `rule` replaced.
  void KeepFormsThrough(Handle rule);
  // The text that the one pass puts in for `rule`. REQUIRES: formsKept_.
  std::string_view PassedTo(Handle rule) const {
    const std::string& to = forming_[rule].to;
    return {to.data(), to.size() - kCopyBlock};
  }
  // Counts a replacement of `rule` in the one pass, with those within its text.
  void CountPassed(Handle rule) const {
    if (std::int64_t* const count = slots_[rule].rule.useCount) ++*count;
    for (const Step& step : forming_[rule].steps) {
      if (std::int64_t* const count = slots_[step.rule].rule.useCount) *count += step.count;
    }
  }
  // Queues every rule from `minRule` on whose From text occurs in line[begin, end) and
  // overlaps [touchBegin, touchEnd) (for an empty range: spans its position).
  void Queue(std::string_view line, std::size_t begin, std::size_t end, std::size_t touchBegin,
             std::size_t touchEnd, Handle minRule);
  // The first blank-line rule from `minRule` on, or kNoRule.
  Handle NextBlank(Handle minRule) const;
  // Starts a new queue, forgetting every rule queued so far.
  void NewQueue();
  // Replaces every occurrence at or after `start`, none lying before it. Returns the count;
  // the inserted texts lie within [insertedBegin, insertedEnd) of the new line.
  std::size_t Replace(std::string& line, std::string_view from, std::string_view to,
                      std::size_t start, std::size_t& insertedBegin, std::size_t& insertedEnd);

  static constexpr Handle kNoRule = ~Handle{0};

  LiteralMatcher matcher_;
  std::vector<Slot> slots_;         // by handle, in the order of application
  std::vector<Handle> blankRules_;  // live blank-line rules, ascending
  std::size_t live_ = 0;
  std::uint64_t appends_ = 0;     // rules with a From text appended so far
  std::size_t newlineTexts_ = 0;  // live rules whose From text holds a newline
  // The live rules with a From text, in order. Up to thresholds::kMostRulesWithKnownForms of
  // them, each rule knows which later ones its To text can help to form, so a change asks for
  // no scan; beyond, the window around the inserted texts is scanned instead, until the next
  // Assign.
  std::vector<Handle> textRules_;
  std::vector<std::uint32_t> rank_;  // by handle: a live text rule's place in textRules_
  bool formsKept_ = true;
  std::vector<Forming> forming_;         // by handle, while formsKept_
  std::vector<std::ptrdiff_t> offsets_;  // KeepOverlaps's room for the offsets of one pair
  // Per line: the queued rules as a heap of handles, smallest first; which handles are queued
  // (marked with the line's stamp) and where each was first found.
  std::vector<Handle> queue_;
  std::vector<std::uint32_t> queuedStamp_;
  std::vector<std::size_t> firstAt_;
  std::uint32_t stamp_ = 0;
  std::string scratch_;
  std::string roomyLine_;  // RewriteLine's copy of a line, with room behind it
  // What RewriteLine's scan found, by start, and in one pass the replacements chosen, by start.
  struct Found {
    std::size_t start;
    Handle rule;
  };
  struct Change {
    std::size_t start;
    std::size_t end;
    Handle rule;
  };
  std::vector<Found> found_;
  bool foundQueued_ = false;  // the scan queued each rule's first occurrence, and kept no more
  std::vector<Change> chosen_;
  std::vector<LineSpan> badLines_;  // PlanRun's lines taken as ApplyFound takes them
  std::size_t rewrittenSize_ = 0;
};

template <LineOutput Output>
inline RuleSet::LineFate RuleSet::TakeLine(std::string_view line, Output& output,
                                           std::string& changed, bool mayLeaveOut) {
  switch (RewriteLine(line)) {
    case Rewrite::kUntouched:
      // From the reader, which has room behind the line for whole copy blocks.
      if (char* const to = output.Reserve(line.size())) {
        tool::CopyBlocks<kCopyBlock>(to, line.data(), line.size());
        output.Commit(line.size());
        return LineFate::kWritten;
      }
      return LineFate::kUnchanged;
    case Rewrite::kWritten:
      // Straight into the output buffer, unless the line may have to be left out.
      if (!mayLeaveOut) {
        if (char* const to = output.Reserve(rewrittenSize_)) {
          WriteRewritten(line, to);
          output.Commit(rewrittenSize_);
          return LineFate::kWritten;
        }
      }
      changed.resize(rewrittenSize_ + kCopyBlock);
      WriteRewritten(line, changed.data());
      changed.resize(rewrittenSize_);
      return LineFate::kChanged;
    case Rewrite::kApplyFound: break;
  }
  changed.assign(line);
  ApplyFound(changed);
  return LineFate::kChanged;
}

template <LineOutput Output>
inline bool RuleSet::PutChanges(std::string_view line, std::size_t done, std::size_t stop,
                                std::size_t first, std::size_t last, Output& output) const {
  for (std::size_t c = first; c < last; ++c) {
    const Change& change = chosen_[c];
    if (!output.Write(line.substr(done, change.start - done)) ||
        !output.Write(PassedTo(change.rule))) {
      return false;
    }
    done = change.end;
  }
  return output.Write(line.substr(done, stop - done));
}

template <LineOutput Output>
bool RuleSet::TakeRun(std::string_view run, Output& output, std::string& changed) {
  found_.clear();
  foundQueued_ = false;
  if (live_ != 0) {
    matcher_.ScanWithRoom(run, [this](std::size_t start, std::uint32_t rule) {
      found_.push_back({start, rule});
    });
  }
  if (found_.empty()) {
    if (char* const to = output.Reserve(run.size())) {
      tool::CopyBlocks<kCopyBlock>(to, run.data(), run.size());
      output.Commit(run.size());
      return true;
    }
    return output.Write(run);
  }
  PlanRun(run);
  // Stretches of lines in one pass, each up to the next line that the pass leaves out.
  std::size_t done = 0;
  std::size_t first = 0;
  std::size_t next = 0;  // the first occurrence of found_ that no line taken apart has passed
  for (std::size_t b = 0;; ++b) {
    const std::size_t stop = b < badLines_.size() ? badLines_[b].begin : run.size();
    std::size_t last = first;
    std::size_t size = stop - done;
    for (; last < chosen_.size() && chosen_[last].start < stop; ++last) {
      const Change& change = chosen_[last];
      CountPassed(change.rule);
      size = size - (change.end - change.start) + PassedTo(change.rule).size();
    }
    if (char* const to = output.Reserve(size)) {
      WriteChanges(run, done, stop, first, last, to);
      output.Commit(size);
    } else if (!PutChanges(run, done, stop, first, last, output)) {
      return false;
    }
    if (b == badLines_.size()) return true;
    const LineSpan bad = badLines_[b];
    for (first = last; first < chosen_.size() && chosen_[first].start < bad.end; ++first) {
    }
    ApplyLineOfRun(run, bad, next, changed);
    if (!output.Write(changed)) return false;
    done = bad.end;
  }
}

}  // namespace texweave

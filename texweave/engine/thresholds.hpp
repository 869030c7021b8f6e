// SPDX-License-Identifier: MIT
#pragma once
// Every threshold that chooses a path of a line through the engine, or bounds what a path may
// cost or keep, each with the reason for its value. README.md names the path each one
// chooses and the measurement behind the value.
#include <cstddef>
#include <cstdint>

namespace texweave::thresholds {

// The matcher's scan.

// Up to this many live texts, the few-texts path (the first look, then a direct comparison of
// the texts of the byte let through); beyond, the start tables and the trie: past it, the
// group tables let too many positions through and a byte has too many texts to compare.
inline constexpr std::size_t kMostFewTexts = 32;
// The few texts' first bytes are shared among the look's eight groups once, each joining the
// group it grows the least, then moved between groups in up to this many sweeps while a move
// lets fewer three-byte strings through: no set measured moved one in a third sweep.
inline constexpr std::size_t kGroupingSweeps = 4;
// Texts of at least kMidPrefix bytes are let through by a hash of their first four bytes, of
// at least kLongPrefix by a hash of their first eight: the words that one read gives.
inline constexpr std::size_t kMidPrefix = 4;
inline constexpr std::size_t kLongPrefix = 8;
// About this many bits of a hashed start table for each text it holds, so that about one
// position in kBitsPerText passes the table falsely, whatever the number of texts.
inline constexpr std::size_t kBitsPerText = 64;
// The sizes of a hashed start table: from one cache line (2^9 bits) up to 128 KiB (2^20
// bits), which still stays in the second-level cache next to the line.
inline constexpr int kFewestHashBits = 9;
inline constexpr int kMostHashBits = 20;
// Where no text is shorter, a trie walk starts this deep, from the node that its first bytes
// find in a table: the word of the mid hash, so one read serves both.
inline constexpr std::size_t kDeep = 4;
// The trie is built again from the live texts once more texts than this, and than the live
// ones, are removed: each removal then costs a share of a rebuild that does not grow, and a
// small set is not rebuilt every few removals.
inline constexpr std::size_t kCompactLimit = 256;

// Many texts whose last bytes are all rare (RareEnds) are looked for by those bytes, until
// the positions that they give to check come closer than one in kRareBytesPerCheck bytes over
// the first kRareTrialBytes scanned since the last change: a check reads two tables where the
// start tables read one at every position, so the path pays while the checks stay well below
// half the bytes; the trial is long enough for many lines and short beside a file.
inline constexpr std::uint64_t kRareBytesPerCheck = 4;
inline constexpr std::uint64_t kRareTrialBytes = std::uint64_t{1} << 16;

// The rule set's ways through a line.

// Up to this many rules with a From text, each rule knows which later ones its To text can
// help to form, and where: a line is written in one pass where the scan shows that none is
// formed, and a change is checked beside its insertions instead of scanned again. The pairs
// this costs grow with the square of the rules, at every append.
inline constexpr std::size_t kMostRulesWithKnownForms = 64;
// At most this many offsets at which a To text agrees with later From texts are kept; beyond,
// any insertion of it may form one: long repetitive texts would make every check beside an
// insertion, and every append, go through hundreds of them.
inline constexpr std::size_t kOverlapLimit = 256;
// The budget of the checks and scans after a line's changes: a scanned byte costs kScanWeight
// bytes of a plain search, a search or a scan kCallCost bytes whatever its length, and a line
// may spend what the rules that the scan let it skip would have cost the plain loop, one
// more scan of the line and kFreeCalls calls. Past that, the rest of the line is taken rule by
// rule, so that no line costs much more than the plain loop.
inline constexpr std::uint64_t kScanWeight = 2;
inline constexpr std::uint64_t kCallCost = 64;
inline constexpr std::uint64_t kFreeCalls = 16;
// Past this length, a line's scan keeps at most one occurrence per kBytesPerFound bytes, and
// from the first one beyond that only each rule's first: what the scan keeps (16 bytes an
// occurrence) never outgrows the line.
inline constexpr std::size_t kLongLine = std::size_t{1} << 16;
inline constexpr std::size_t kBytesPerFound = 16;

// The line loop's runs.

// A run of plain lines taken through the door at once holds at most this many bytes: enough
// that the scan's start and the calls per run cost little beside its lines, and few enough that
// what its scan keeps (16 bytes an occurrence, 24 a change) stays within a few hundred KiB.
inline constexpr std::size_t kRunBytes = std::size_t{1} << 13;

}  // namespace texweave::thresholds

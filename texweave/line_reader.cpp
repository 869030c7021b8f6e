// SPDX-License-Identifier: MIT
#include "line_reader.hpp"

#include <algorithm>
#include <cstring>

#include <cstdint>

#if defined(TEXWEAVE_X86_RUNS)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/first_look.hpp"
#include "engine/white_space.hpp"

namespace texweave {
namespace {

bool IsWhiteInLine(char c) { return c != '\n' && IsWhite(c); }

// Whether the line of `p` that holds the "<" or "$" at `at` has white space alone before it,
// so that it may be a directive; p[0] begins a line.
bool MayBeDirective(const char* p, std::size_t at) {
  while (at > 0 && IsWhiteInLine(p[at - 1])) --at;
  return at == 0 || p[at - 1] == '\n';
}

// Whether the newline at p[at] ends a line with white space before it; a bare newline does
// not. p[0] begins a line.
bool WhiteBeforeNewline(const char* p, std::size_t at) {
  return at > 0 && IsWhiteInLine(p[at - 1]);
}

// What the byte before a block of the run finder was.
template <class Mask>
struct ByteBefore {
  Mask low = 1;     // up to a space, or the start of the run, which is a line's start
  Mask inLine = 0;  // up to a space and not a newline
};

// What the scan of a block of kWidth bytes at p[at] found: the newlines, the bytes up to a
// space (among them all white space) and the "<" and "$", a bit for each byte, of which
// `valid` count. The line is looked at only where it may leave the run: at a newline after
// a byte up to a space other than a newline, and at a "<" or "$" at the start of a line or
// after a byte up to a space. Returns where the run ends in it so far (`end`, after its last
// newline), the newlines it takes in `count`, and whether the run ends with this block;
// `before` goes from block to block.
template <std::size_t kWidth, class Mask>
bool TakeBlock(const char* p, std::size_t at, Mask newlines, Mask low, Mask marks, Mask valid,
               ByteBefore<Mask>& before, std::size_t& end, std::size_t& count) {
  newlines &= valid;
  const Mask inLine = low & ~newlines;
  Mask suspects = newlines & ((inLine << 1) | before.inLine);
  marks &= valid & ((low << 1) | before.low);
  before.low = (low >> (kWidth - 1)) & 1;
  before.inLine = (inLine >> (kWidth - 1)) & 1;
  std::size_t stop = kWidth;  // the first byte of the block in a line that the run leaves out
  for (; suspects != 0; suspects &= suspects - 1) {
    const auto i = static_cast<std::size_t>(__builtin_ctzll(suspects));
    if (WhiteBeforeNewline(p, at + i)) {
      stop = i;
      break;
    }
  }
  for (; marks != 0; marks &= marks - 1) {
    const auto i = static_cast<std::size_t>(__builtin_ctzll(marks));
    if (i >= stop) break;
    if (MayBeDirective(p, at + i)) {
      stop = i;
      break;
    }
  }
  Mask taken = stop == kWidth ? newlines : newlines & ((Mask{1} << stop) - 1);
  // Without a branch on whether the block holds a newline, which half of them do.
  const std::size_t last = at + 64 - static_cast<std::size_t>(__builtin_clzll(taken | 1));
  end = taken != 0 ? last : end;
  if (stop == kWidth && valid == static_cast<Mask>(~Mask{0} >> (64 - kWidth) % 64)) return false;
  for (; taken != 0; taken &= taken - 1) ++count;
  return true;
}

#if !defined(__SSE2__)
// The bytes of the longest run of whole lines at `p`, within `n`, that LineReader::NextRun
// takes, with its lines in `lines`; byte by byte.
std::size_t PlainRunByByte(const char* p, std::size_t n, std::size_t& lines) {
  std::size_t end = 0;
  std::size_t count = 0;
  for (std::size_t at = 0; at < n; ++at) {
    if ((p[at] == '<' || p[at] == '$') && MayBeDirective(p, at)) break;
    if (p[at] != '\n') continue;
    if (WhiteBeforeNewline(p, at)) break;
    end = at + 1;
    ++count;
  }
  lines = count;
  return end;
}
#endif

#if defined(__SSE2__)
// The bytes of the longest run of whole lines at `p`, within `n`, that LineReader::NextRun
// takes, with its lines in `lines`, sixteen bytes at a time. REQUIRES: 15 bytes readable after p[n
// - 1].
std::size_t PlainRunBy16(const char* p, std::size_t n, std::size_t& lines) {
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i less = _mm_set1_epi8('<');
  const __m128i dollar = _mm_set1_epi8('$');
  // The newlines of the whole blocks taken, summed by eights of bytes: the processor need not
  // count the bits of a mask in one instruction.
  __m128i sums = _mm_setzero_si128();
  ByteBefore<std::uint64_t> before;
  std::size_t end = 0;
  std::size_t count = 0;
  for (std::size_t at = 0; at < n; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const __m128i isNewline = _mm_cmpeq_epi8(bytes, newline);
    const std::uint64_t valid = n - at >= 16 ? 0xffffU : (std::uint64_t{1} << (n - at)) - 1;
    const auto mask = [](__m128i m) { return static_cast<std::uint64_t>(_mm_movemask_epi8(m)); };
    if (TakeBlock<16>(
            p, at, mask(isNewline), mask(_mm_cmpeq_epi8(_mm_min_epu8(bytes, space), bytes)),
            mask(_mm_or_si128(_mm_cmpeq_epi8(bytes, less), _mm_cmpeq_epi8(bytes, dollar))), valid,
            before, end, count)) {
      break;
    }
    sums = _mm_add_epi64(
        sums, _mm_sad_epu8(_mm_and_si128(isNewline, _mm_set1_epi8(1)), _mm_setzero_si128()));
  }
  lines = count + static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
          static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  return end;
}
#endif

#if defined(TEXWEAVE_X86_RUNS)
// The same, sixty-four bytes at a time in two registers of thirty-two, on processors with AVX2.
// REQUIRES: 31 bytes readable after p[n - 1].
__attribute__((target("avx2"))) std::size_t PlainRunBy32(const char* p, std::size_t n,
                                                         std::size_t& lines) {
  const __m256i newline = _mm256_set1_epi8('\n');
  const __m256i space = _mm256_set1_epi8(' ');
  const __m256i less = _mm256_set1_epi8('<');
  const __m256i dollar = _mm256_set1_epi8('$');
  const __m256i ones = _mm256_set1_epi8(1);
  __m256i sums = _mm256_setzero_si256();
  ByteBefore<std::uint64_t> before;
  std::size_t end = 0;
  std::size_t count = 0;
  const auto mask = [](__m256i low, __m256i high) __attribute__((target("avx2"))) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
  };
  const auto lowBytes = [space](__m256i bytes) __attribute__((target("avx2"))) {
    return _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, space), bytes);
  };
  const auto markBytes = [ less, dollar ](__m256i bytes) __attribute__((target("avx2"))) {
    return _mm256_or_si256(_mm256_cmpeq_epi8(bytes, less), _mm256_cmpeq_epi8(bytes, dollar));
  };
  for (std::size_t at = 0; at < n; at += 64) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
    // The second half only where the run has bytes there: the room behind it is one register.
    const __m256i second = n - at > 32
                               ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + 32))
                               : _mm256_setzero_si256();
    const __m256i firstNewlines = _mm256_cmpeq_epi8(first, newline);
    const __m256i secondNewlines = _mm256_cmpeq_epi8(second, newline);
    const std::uint64_t valid =
        n - at >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (n - at)) - 1;
    if (TakeBlock<64>(p, at, mask(firstNewlines, secondNewlines),
                      mask(lowBytes(first), lowBytes(second)),
                      mask(markBytes(first), markBytes(second)), valid, before, end, count)) {
      break;
    }
    const __m256i newlines = _mm256_add_epi8(_mm256_and_si256(firstNewlines, ones),
                                             _mm256_and_si256(secondNewlines, ones));
    sums = _mm256_add_epi64(sums, _mm256_sad_epu8(newlines, _mm256_setzero_si256()));
  }
  const __m128i half =
      _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  lines = count + static_cast<std::size_t>(_mm_cvtsi128_si64(half)) +
          static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
  return end;
}
#endif

using PlainRunForm = std::size_t (*)(const char*, std::size_t, std::size_t&);

// The run finder of the processor form in use, which the engine's first look chooses
// (ChosenLook; tests and fuzzers choose another with ChooseLook): by thirty-two bytes with the
// AVX2 form, else by sixteen with SSE2, which every x86-64 processor has, else byte by byte.
PlainRunForm PlainRunOf(LookForm form) {
#if defined(TEXWEAVE_X86_RUNS)
  if (form == LookForm::kBy32) return PlainRunBy32;
#endif
  static_cast<void>(form);
#if defined(__SSE2__)
  return PlainRunBy16;
#else
  return PlainRunByByte;
#endif
}

// The bytes of the longest run of whole lines at `p`, within `n`, that LineReader::NextRun
// takes, with its lines in `lines`. REQUIRES: kCopyBlock - 1 bytes readable after p[n - 1].
std::size_t PlainRun(const char* p, std::size_t n, std::size_t& lines) {
  return PlainRunOf(ChosenLook().form)(p, n, lines);
}

}  // namespace

bool LineReader::NextRun(std::string_view& run, std::size_t& lines, std::size_t most) {
  // A block taken to its end, as the first one is before it is read, is read first.
  if (block_.Begin() == block_.End() && !block_.Refill()) return false;
  const char* const start = block_.Data() + block_.Begin();
  const std::size_t size = PlainRun(start, std::min(block_.End() - block_.Begin(), most), lines);
  if (size == 0) return false;
  run = std::string_view(start, size);
  block_.Take(size);
  return true;
}

LineReader::LineReader(std::FILE* file, std::size_t blockSize)
    : blockSize_(blockSize),
      block_(file, std::min(kLeastBlock, blockSize), blockSize, kCopyBlock) {}

bool LineReader::NextOnward(std::string_view& line) {
  for (;;) {
    // The bytes known to hold no newline.
    const std::size_t searched = block_.End() - block_.Begin();
    // A line that fills a smaller block grows it at the refill: the read filled it.
    if (searched == blockSize_) return NextLong(line);
    if (!block_.Refill()) {
      // The last line of a file that does not end with a newline; nothing after a failure.
      if (block_.Failed() || block_.End() == block_.Begin()) return false;
      line = std::string_view(block_.Data() + block_.Begin(), block_.End() - block_.Begin());
      block_.Take(block_.End() - block_.Begin());
      return true;
    }
    const char* const start = block_.Data();
    if (const void* const newline = std::memchr(start + searched, '\n', block_.End() - searched)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      line = std::string_view(start, length);
      block_.Take(length);
      return true;
    }
  }
}

bool LineReader::NextLong(std::string_view& line) {
  long_.assign(block_.Data() + block_.Begin(), block_.End() - block_.Begin());
  block_.Take(block_.End() - block_.Begin());
  for (;;) {
    if (!block_.Refill()) {
      if (block_.Failed()) return false;
      break;  // the file ends without a newline
    }
    if (const void* const newline = std::memchr(block_.Data(), '\n', block_.End())) {
      const auto length =
          static_cast<std::size_t>(static_cast<const char*>(newline) - block_.Data()) + 1;
      long_.append(block_.Data(), length);
      block_.Take(length);
      break;
    }
    long_.append(block_.Data(), block_.End());
    block_.Take(block_.End());
  }
  const std::size_t length = long_.size();
  long_.append(kCopyBlock, '\0');
  line = std::string_view(long_.data(), length);
  return true;
}

bool LineReader::Next(std::string& line) {
  std::string_view view;
  if (!Next(view)) {
    line.clear();
    return false;
  }
  line.assign(view);
  return true;
}

}  // namespace texweave

// SPDX-License-Identifier: MIT
#include "input_reader.hpp"

#include <cstring>

namespace digestor {
namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

InputReader::InputReader(std::FILE* file) : file_(file), block_(file, kLeastBlock, kBlockSize, 1) {
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the block is the buffer; stdio need not add one
}

bool InputReader::Refill() {
  if (atEnd_) return false;
  const std::size_t kept = end_ - begin_;
  const std::size_t got = block_.Refill(begin_, kept);
  begin_ = 0;
  end_ = kept + got;
  if (got != 0) return true;
  atEnd_ = true;
  failed_ = std::ferror(file_) != 0;
  return false;
}

bool InputReader::Next(InputLine& line) {
  for (;;) {
    const std::size_t available = end_ - begin_;
    const std::size_t look = available < kKeep + 1 ? available : kKeep + 1;
    char* const start = block_.Data() + begin_;
    if (void* newline = std::memchr(start, '\n', look)) {
      *static_cast<char*>(newline) = '\0';
      begin_ = static_cast<std::size_t>(static_cast<char*>(newline) - block_.Data()) + 1;
      line.text = start;
      line.beyond = '\0';
      return true;
    }
    if (look == kKeep + 1) return NextLong(line);
    if (!Refill()) {
      // The last line of a file that does not end with a line end; nothing after a failure.
      if (failed_ || begin_ == end_) return false;
      line.text = block_.Data() + begin_;
      block_.Data()[end_] = '\0';  // the byte behind the block
      line.beyond = '\0';
      begin_ = end_;
      return true;
    }
  }
}

bool InputReader::NextLong(InputLine& line) {
  // The characters pass one by one: the first kKeep go to long_ until a cut; behind them
  // only the first one that is not white space counts, and a ";" only once the next
  // character shows that it does not begin a ";;".
  std::size_t kept = 0;
  std::size_t index = 0;  // characters of the line before the cut so far
  char previous = '\0';
  bool done = false;     // a cut, or the character behind the kept part is known
  bool pending = false;  // the character behind the kept part may be this ";"
  char beyond = '\0';
  for (;;) {
    char* at = block_.Data() + begin_;
    char* const stop = block_.Data() + end_;
    bool ended = false;
    while (at < stop) {
      if (done) {  // only the line end matters now
        auto* newline =
            static_cast<char*>(std::memchr(at, '\n', static_cast<std::size_t>(stop - at)));
        if (newline == nullptr) {
          at = stop;
          break;
        }
        at = newline;
      }
      const char c = *at++;
      if (c == '\n') {
        ended = true;
        break;
      }
      if (c == '\0') {
        done = true;
      } else if (c == ';' && previous == ';') {
        done = true;  // a ";;": the comment begins at the ";" before
        if (index - 1 < kKeep) --kept;
        pending = false;
      } else {
        if (pending) {
          beyond = ';';
          pending = false;
          done = true;
        } else if (index < kKeep) {
          long_[kept++] = c;
        } else if (c == ';') {
          pending = true;
        } else if (!IsWhite(c)) {
          beyond = c;
          done = true;
        }
      }
      previous = c;
      ++index;
    }
    begin_ = static_cast<std::size_t>(at - block_.Data());
    if (ended) break;
    if (!Refill()) {
      if (failed_) return false;
      break;  // the last line, without a line end
    }
  }
  if (pending) beyond = ';';
  long_[kept] = '\0';
  line.text = long_;
  line.beyond = beyond;
  return true;
}

}  // namespace digestor

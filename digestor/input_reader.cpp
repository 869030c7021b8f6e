// SPDX-License-Identifier: MIT
#include "input_reader.hpp"

#include <cstring>

#include "kit/parse.hpp"

namespace digestor {

InputReader::InputReader(std::FILE* file) : block_(file, kLeastBlock, kBlockSize, 1) {}

bool InputReader::Next(InputLine& line) {
  for (;;) {
    const std::size_t available = block_.End() - block_.Begin();
    const std::size_t look = available < kKeep + 1 ? available : kKeep + 1;
    char* const start = block_.Data() + block_.Begin();
    if (void* newline = std::memchr(start, '\n', look)) {
      *static_cast<char*>(newline) = '\0';
      block_.Take(static_cast<std::size_t>(static_cast<char*>(newline) - start) + 1);
      line.text = start;
      line.beyond = '\0';
      return true;
    }
    if (look == kKeep + 1) return NextLong(line);
    if (!block_.Refill()) {
      // The last line of a file that does not end with a line end, NUL-terminated by the room
      // behind the block; nothing after a failure.
      if (block_.Failed() || block_.Begin() == block_.End()) return false;
      line.text = block_.Data() + block_.Begin();
      line.beyond = '\0';
      block_.Take(block_.End() - block_.Begin());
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
    char* const from = block_.Data() + block_.Begin();
    char* at = from;
    char* const stop = block_.Data() + block_.End();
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
        } else if (!kit::IsDefaultWhiteSpace(c)) {
          beyond = c;
          done = true;
        }
      }
      previous = c;
      ++index;
    }
    block_.Take(static_cast<std::size_t>(at - from));
    if (ended) break;
    if (!block_.Refill()) {
      if (block_.Failed()) return false;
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

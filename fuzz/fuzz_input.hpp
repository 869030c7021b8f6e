// SPDX-License-Identifier: MIT
#pragma once
// Splits a fuzzer's input into the pieces a target needs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fuzzing {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }

  // Bytes up to the next `separator` (or the end), without NULs.
  std::string Text(std::size_t limit, char separator = '\x01') {
    std::string text;
    while (size_ > 0 && text.size() < limit) {
      const char c = static_cast<char>(Byte());
      if (c == separator) break;
      if (c != '\0') text.push_back(c);
    }
    return text;
  }

  // Bytes up to a 0xFF (or the end or `limit`), in which each byte from 0xE0 to 0xFE stands
  // for one of `words`, so that the fuzzer meets the words of a format often. NULs are
  // dropped unless `keepNul`.
  std::string Words(std::size_t limit, std::span<const char* const> words, bool keepNul = false) {
    std::string text;
    while (size_ > 0 && text.size() < limit) {
      const std::uint8_t b = Byte();
      if (b == 0xFF) break;
      if (b >= 0xE0) {
        text += words[b % words.size()];
      } else if (b != 0 || keepNul) {
        text += static_cast<char>(b);
      }
    }
    return text;
  }

  bool Empty() const { return size_ == 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace fuzzing

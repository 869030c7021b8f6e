// SPDX-License-Identifier: MIT
#pragma once
// The Level and Margin counters that directives move and "<$Level?>" and "<$Margin?>" show.
// Each change of a counter advances its generation, so whoever keeps a copy of the texts
// (the change engine's rules) knows when to look again: there is no other way to change one.
#include <cstdint>
#include <string>

namespace texweave {

class Counter {
 public:
  std::int32_t Value() const { return value_; }
  // The value as last formatted, an optional minus sign and decimal digits.
  const std::string& Text() const { return text_; }
  std::uint64_t Generation() const { return generation_; }

  void Set(std::int32_t value);
  // Moves the counter by one; it wraps at the ends of its range as a 32-bit counter does.
  void Step(int by);

 private:
  std::int32_t value_ = 1;
  std::string text_ = "1";
  std::uint64_t generation_ = 0;
};

struct Counters {
  Counter level;
  Counter margin;

  // Grows whenever either counter changes.
  std::uint64_t Generation() const { return level.Generation() + margin.Generation(); }
};

}  // namespace texweave

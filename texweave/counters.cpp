// SPDX-License-Identifier: MIT
#include "counters.hpp"

namespace texweave {

void Counter::Set(std::int32_t value) {
  value_ = value;
  text_ = std::to_string(value);
  ++generation_;
}

void Counter::Step(int by) {
  // Added as unsigned, because signed overflow is undefined: 2147483647 stepped by 1 becomes
  // -2147483648.
  const auto wrapped = static_cast<std::uint32_t>(value_) + static_cast<std::uint32_t>(by);
  Set(static_cast<std::int32_t>(wrapped));
}

}  // namespace texweave

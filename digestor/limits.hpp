// SPDX-License-Identifier: MIT
#pragma once
// The sizes of DIGESTOR's buffers and the longest texts that fit them.
#include <cstddef>

namespace digestor {

inline constexpr std::size_t kLineSize = 1001;  // lines, fields, hidden forms
inline constexpr std::size_t kMaxLine = kLineSize - 1;
inline constexpr std::size_t kWorkSize = 200;  // the work buffer of HashPassword
// The password, "|", eight hex digits and NUL fill the work buffer.
inline constexpr std::size_t kMaxPassword = kWorkSize - 10;
// The variant text, "|", the nine salt characters and NUL fill it.
inline constexpr std::size_t kMaxVariant = kWorkSize - 11;
inline constexpr std::size_t kPasswordBufferSize = 500;
inline constexpr int kFieldCount = 5;

}  // namespace digestor

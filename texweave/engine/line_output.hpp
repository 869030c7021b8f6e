// SPDX-License-Identifier: MIT
#pragma once
// What the engine writes a line through, and the room that its copies need: the line reader's
// block, the output's buffer and the To texts of the rules keep kCopyBlock bytes behind their
// text, so that the short pieces of a line are copied in whole blocks (tool::CopyBlocks).
#include <concepts>
#include <cstddef>
#include <string_view>

namespace texweave {

inline constexpr std::size_t kCopyBlock = 32;

// An output buffer: Reserve(size) gives room for `size` bytes and kCopyBlock more behind them,
// or null when it has none (a failed write, or more than its largest buffer holds); Commit(size)
// then counts the `size` bytes written there as part of the output. Write(bytes) adds bytes of
// any length, and is false once a write has failed.
template <class Output>
concept LineOutput = requires(Output& output, std::size_t size, std::string_view bytes) {
  { output.Reserve(size) } -> std::same_as<char*>;
  output.Commit(size);
  { output.Write(bytes) } -> std::same_as<bool>;
};

}  // namespace texweave

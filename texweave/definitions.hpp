// SPDX-License-Identifier: MIT
#pragma once
// Definitions: delimited fields, character escapes, and the define operation on the list.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "change_list.hpp"

namespace texweave {

// Field reader results. The values are the ones the field reader has always returned, above
// 255, so that none can be taken for an exit code; nothing shows them: callers tell only
// zero from non-zero.
inline constexpr int kFieldOk = 0;
inline constexpr int kFieldNone = 266;      // only white space is left
inline constexpr int kFieldUnclosed = 273;  // the closing delimiter is missing

// Reads a delimited field from `text` at `pos`: the first character that is not white space
// is the delimiter, the field runs up to its next occurrence. On success `pos` moves past the
// closing delimiter and the white space behind it.
int ReadField(std::string_view text, std::size_t& pos, std::string& field);

// Reads the From and To fields of a definition from `line` at `pos`; true when both are
// there and nothing but white space follows.
bool ReadDefinitionFields(std::string_view line, std::size_t pos, std::string& from,
                          std::string& to);

// Resolves the character escapes "<$0xHH>" (HH two upper-case hexadecimal digits, 01 to FF):
// one pass per code in ascending order, each over the result of the passes before.
void ConvertEscapes(std::string& text);

// Converts the escapes of `from`, removes its entry, and unless `to` is absent converts the
// escapes of `to` and appends the new entry. Returns what it did to the list.
ListChange Define(ChangeList& list, std::string from, std::optional<std::string> to);

}  // namespace texweave

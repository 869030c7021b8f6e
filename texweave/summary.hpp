// SPDX-License-Identifier: MIT
#pragma once
// The summary at the end of a run: the used changes on standard output, the totals line on
// standard error.
#include <cstdint>

#include "change_list.hpp"

namespace texweave {

void PrintSummary(const ChangeList& changes, std::int64_t linesProcessed, std::int64_t linesRead,
                  const char* inFileName);

}  // namespace texweave

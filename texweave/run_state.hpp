#pragma once
// The state of one run, shared by the stages from the command line to the summary.
#include <cstdint>
#include <string>

#include "change_list.hpp"
#include "date_texts.hpp"

namespace texweave {

struct RunState {
  bool stopped = false;           // changes stopped: only marked references are filled in
  bool removeBlankLines = false;
  bool debug = false;             // TEXWEAVE_DEBUG exists
  std::int64_t linesRead = 0;       // every line read, directives included
  std::int64_t linesProcessed = 0;  // lines handed to change application
  ChangeList changes;
  std::int32_t level = 1;
  std::int32_t margin = 1;
  std::string levelText = "1";
  std::string marginText = "1";
  std::uint64_t countersGeneration = 0;  // grows whenever a counter text changes
  DateTexts dates;
};

}  // namespace texweave

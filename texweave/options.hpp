// SPDX-License-Identifier: MIT
#pragma once
// The switches of a run: set by the command line, two of them switched again by directives.

namespace texweave {

struct Options {
  bool stopped = false;           // changes stopped: only marked references are filled in
  bool removeBlankLines = false;  // lines of white space only are not written
  bool debug = false;             // TEXWEAVE_DEBUG exists: every line and change is traced
};

}  // namespace texweave

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A text of COUNT in-line definitions, each followed by a line that uses it and an older one:
# what adding rules while a run goes on costs.
#   bench/texweave/inline_definitions.sh COUNT > inline.txt
set -euo pipefail
awk -v n="$1" 'BEGIN {
  for (i = 0; i < n; i++) {
    printf "$DefineTextChange /name%d/ /value%d/\n", i, i
    printf "text name%d and name%d here\n", i, int(i / 2)
  }
}'

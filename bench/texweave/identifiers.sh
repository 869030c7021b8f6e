#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws COUNT distinct identifiers (4 or more characters, seen at least twice in CORPUS) with a
# fixed seed and writes a changes file that renames each one `id -> x_id`.
#   bench/texweave/identifiers.sh CORPUS COUNT > changes.txt
# The draw is a Fisher-Yates shuffle driven by a multiplicative congruential generator (exact in doubles) in awk,
# so the same corpus always gives the same changes, whatever awk is installed.
set -euo pipefail
corpus="$1"
count="$2"
export LC_ALL=C
grep -oE '[A-Za-z_][A-Za-z0-9_]{3,}' "$corpus" | sort | uniq -c | awk '$1 >= 2 { print $2 }' |
  awk -v want="$count" '
    { id[n++] = $0 }
    END {
      if (want > n) { printf "only %d identifiers to draw from\n", n > "/dev/stderr"; exit 1 }
      seed = 20261223
      for (i = n - 1; i > 0 && n - 1 - i < want; i--) {
        seed = (seed * 48271) % 2147483647
        j = seed % (i + 1)
        t = id[i]; id[i] = id[j]; id[j] = t
      }
      for (i = n - 1; i >= n - want; i--) printf "$DefineTextChange /%s/ /x_%s/\n", id[i], id[i]
    }'

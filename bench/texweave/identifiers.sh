#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws COUNT distinct identifiers (4 or more characters, seen at least twice in CORPUS) with a
# seed (20261223 unless SEED is given, 1 to 2147483646) and writes a changes file that renames
# each one `id -> x_id`. With AFTER, each From text is the identifier with AFTER after it (the
# To text stays x_id), every `?` in AFTER standing for a letter drawn anew (a-z, A-Z): `@`
# gives texts that C headers next to never hold, all ending in one byte, `??` texts as seldom
# found that share no such byte.
#   bench/texweave/identifiers.sh CORPUS COUNT [SEED [AFTER]] > changes.txt
# The draw is a Fisher-Yates shuffle driven by a multiplicative congruential generator (exact in doubles) in awk,
# so the same corpus and seed always give the same changes, whatever awk is installed.
set -euo pipefail
corpus="$1"
count="$2"
seed="${3:-20261223}"
after="${4:-}"
export LC_ALL=C
if ! [[ "$seed" =~ ^[0-9]+$ ]] || [ "${#seed}" -gt 10 ] || [ "$seed" -lt 1 ] || [ "$seed" -gt 2147483646 ]; then
  echo "identifiers.sh: the seed is a whole number from 1 to 2147483646, not '$seed'" >&2
  exit 2
fi
grep -oE '[A-Za-z_][A-Za-z0-9_]{3,}' "$corpus" | sort | uniq -c | awk '$1 >= 2 { print $2 }' |
  awk -v want="$count" -v seed="$seed" -v after="$after" '
    function draw() { seed = (seed * 48271) % 2147483647; return seed }
    { id[n++] = $0 }
    END {
      if (want > n) { printf "only %d identifiers to draw from\n", n > "/dev/stderr"; exit 1 }
      letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
      for (i = n - 1; i > 0 && n - 1 - i < want; i--) {
        j = draw() % (i + 1)
        t = id[i]; id[i] = id[j]; id[j] = t
      }
      for (i = n - 1; i >= n - want; i--) {
        from = id[i]
        for (k = 1; k <= length(after); k++) {
          c = substr(after, k, 1)
          from = from (c == "?" ? substr(letters, draw() % 52 + 1, 1) : c)
        }
        printf "$DefineTextChange /%s/ /x_%s/\n", from, id[i]
      }
    }'

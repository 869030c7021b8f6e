#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up cost: one run of quotidia (and of single-password digestor) against a minimal C
# program that prints one line. Each round runs every command 100 times in turn; the table
# shows the medians over the rounds per run and their ratio to the C program, and which
# shared libraries each program loads.
#   bench/startup/run.sh [ROUNDS]     (default 9)
# shellcheck source=bench/common.sh
. "$(dirname "$0")/../common.sh"
rounds="${1:-9}"
bench_build quotidia digestor
bench_workdir

printf '#include <stdio.h>\nint main(void) { puts("hello"); return 0; }\n' >"$work/hello.c"
cc -O2 -o "$work/hello" "$work/hello.c"

names=(hello quotidia digestor)
commands=("'$work/hello'" "'$bin/quotidia' 1234 1 1 99" "'$bin/digestor' secret")
pairs=()
for i in "${!names[@]}"; do
  status=0
  eval "${commands[$i]}" >/dev/null 2>&1 || status=$?  # digestor ends its one hash with 100
  ((status < 126)) || { echo "${names[$i]} does not run" >&2; exit 1; }
  pairs+=("${names[$i]}" "${commands[$i]}")
done
bench_rounds "$rounds" 100 "${pairs[@]}"

hello_ns=$(bench_median_ns hello)
printf 'median of %d rounds of 100 runs each\n\n' "$rounds"
printf '| %-10s | %10s | %13s | %-40s |\n' program "us per run" "/ C program" "shared libraries loaded"
printf '|%s|%s|%s|%s|\n' ------------ ------------ --------------- ------------------------------------------
for i in "${!names[@]}"; do
  name="${names[$i]}"
  ns=$(bench_median_ns "$name")
  program="$work/hello"
  [ "$name" = hello ] || program="$bin/$name"
  libs=$(readelf -d "$program" | awk -F'[][]' '/NEEDED/ { printf "%s%s", sep, $2; sep = " " }')
  printf '| %-10s | %10.1f | %13s | %-40s |\n' "$name" "$(awk -v n="$ns" 'BEGIN { print n / 100 / 1000 }')" \
    "$(bench_ratio "$ns" "$hello_ns")" "$libs"
done
ratio=$(bench_ratio "$(bench_median_ns quotidia)" "$hello_ns")
printf '\nquotidia / C program = %s (target at most 1.50: %s)\n' "$ratio" \
  "$(awk -v r="$ratio" 'BEGIN { print (r <= 1.5) ? "met" : "NOT met" }')"

#!/usr/bin/env bash
# Speed of digestor and quotidia, in one run on one machine:
#  1. template mode over 1,000,000 data lines of five fields with a template that uses every
#     marker: lines per second, and the peak memory at 100,000 and 1,000,000 lines (flat
#     memory: the two agree);
#  2. start-up: one run of quotidia, and of single-password digestor, against a minimal C
#     program that prints one line, measured side by side; the ratio is what counts.
# Uses hyperfine when it is installed, else repeated runs timed with date.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench"
cmake --preset bench -S "$root" >/dev/null
cmake --build "$build" --target digestor quotidia -j >/dev/null
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Five fields a line, one of them quoted with a blank, one with characters to escape.
awk 'BEGIN { for (i = 0; i < 1000000; i++)
  printf "user%d \"Full Name %d\" pw%07d h\\\\%d\"q %d\n", i, i % 977, i * 7, i % 13, i }' \
  >"$work/lines"
head -n 100000 "$work/lines" >"$work/lines100k"
template='`$P1`=$P1#;name=$P2 ($P2#) hid=`$P3*` $P3$Hash $P4* $P4 $P5 $P5* $P5# $P1* $P2* v$Version$NewLine#'

seconds() {  # seconds() CMD...: wall seconds of one run, output thrown away
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", (e - s) / 1e9 }'
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

echo "== template mode, 1,000,000 lines"
runs=()
for _ in 1 2 3 4 5; do runs+=("$(seconds "$bin/digestor" "@$work/lines" "$template")"); done
wall=$(printf '%s\n' "${runs[@]}" | median)
printf '%-34s %12s\n' "median wall seconds (5 runs)" "$wall"
printf '%-34s %12.0f\n' "lines per second" "$(awk -v w="$wall" 'BEGIN { print 1000000 / w }')"
rss() { /usr/bin/time -f %M "$bin/digestor" "@$1" "$template" 2>&1 >/dev/null | tail -n 1; }
printf '%-34s %12s\n' "peak memory KiB, 100,000 lines" "$(rss "$work/lines100k")"
printf '%-34s %12s\n' "peak memory KiB, 1,000,000 lines" "$(rss "$work/lines")"

echo
echo "== start-up against a minimal C program"
printf '#include <stdio.h>\nint main(void) { puts("hello"); return 0; }\n' >"$work/hello.c"
cc -O2 -o "$work/hello" "$work/hello.c"
if command -v hyperfine >/dev/null; then
  hyperfine -N -i --warmup 20 --runs 300 "$work/hello" "$bin/quotidia 4711 1 2 95" \
    "$bin/digestor secret"
else
  loop() {  # loop() N CMD...: wall seconds of N runs
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < $1; i++)); do "${@:2}" >/dev/null 2>&1 || true; done
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", (e - s) / 1e9 }'
  }
  declare -A total=()
  for _ in 1 2 3 4 5; do  # rounds side by side, so drift hits all three alike
    total[hello]+="$(loop 200 "$work/hello") "
    total[quotidia]+="$(loop 200 "$bin/quotidia" 4711 1 2 95) "
    total[digestor]+="$(loop 200 "$bin/digestor" secret) "
  done
  h=$(printf '%s\n' ${total[hello]} | median)
  printf '%-24s %14s %8s\n' program "ms per run" ratio
  for p in hello quotidia digestor; do
    m=$(printf '%s\n' ${total[$p]} | median)
    awk -v p="$p" -v m="$m" -v h="$h" 'BEGIN { printf "%-24s %14.3f %8.2f\n", p, m * 1000 / 200, m / h }'
  done
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Speed of digestor and quotidia, in one run on one machine:
#  1. template mode over 1,000,000 data lines (`user%d pw%d 'group %d' x%d y`, group i mod 97)
#     for two templates, side by side with a base build of digestor (of commit BASE, 92703fb
#     unless given, or the built digestor that DIGESTOR_BASE names): the medians of
#     interleaved rounds, their ratio (the target is at most 0.5), the outputs compared byte
#     for byte, and the peak memory at 100,000 and 1,000,000 lines (flat memory: the two agree);
#  2. start-up: one run of quotidia, and of single-password digestor, against a minimal C
#     program that prints one line, measured side by side; the ratio is what counts.
#   bench/digestor/run.sh [ROUNDS [BASE]]   (ROUNDS: interleaved rounds of part 1, at least 5)
# shellcheck source=bench/common.sh
. "$(dirname "$0")/../common.sh"
rounds="${1:-5}"
base_commit="${2:-92703fb}"
((rounds >= 5)) || { echo "at least 5 rounds" >&2; exit 2; }
bench_build digestor quotidia
bench_workdir
base_tree=""
cleanup() {
  if [ -n "$base_tree" ]; then git -C "$root" worktree remove --force "$base_tree" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

base="${DIGESTOR_BASE:-}"
base_name="$base"
if [ -z "$base" ]; then
  base_name="the build of $base_commit"
  base_tree="$work/base-tree"
  git -C "$root" worktree add --detach "$base_tree" "$base_commit" >/dev/null 2>&1
  cmake -S "$base_tree" -B "$work/base-build" -DCMAKE_BUILD_TYPE=Release -DKIT_BUILD_TESTS=OFF \
    >/dev/null
  cmake --build "$work/base-build" --target digestor -j 8 >/dev/null
  base="$work/base-build/bin/digestor"
fi

awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "user%d pw%d '\''group %d'\'' x%d y\n", i, i, i % 97, i, i }' \
  >"$work/lines"
head -n 100000 "$work/lines" >"$work/lines100k"
templates=(
  '`$P1` $P1# $P1* $P2 $P2# $P2* $P3 $P3# $P3* $P4 $P4# $P4* $P5 $P5# $P5* $P2$Hash $Version$NewLine'
  '`$P1`,`$P2#`,`$P2*`,$P3,$P4#$Hash,$P5*,$Version$NewLine'
)
names=("every marker" "mixed")

seconds() {  # seconds() CMD...: wall seconds of one run, output thrown away
  local start
  start=$(bench_now_ns)
  "$@" >/dev/null 2>&1 || true
  awk -v s="$start" -v e="$(bench_now_ns)" 'BEGIN { printf "%.6f\n", (e - s) / 1e9 }'
}

echo "== template mode, 1,000,000 lines: this build against $base_name"
for t in 0 1; do
  "$base" "@$work/lines" "${templates[$t]}" >"$work/base.out"
  "$bin/digestor" "@$work/lines" "${templates[$t]}" >"$work/new.out"
  cmp -s "$work/base.out" "$work/new.out" || { echo "outputs differ: ${names[$t]}" >&2; exit 1; }
done
rm -f "$work/base.out" "$work/new.out"
declare -A times=()
for ((r = 0; r < rounds; r++)); do  # interleaved, so that drift hits both builds alike
  for t in 0 1; do
    times[base$t]+="$(seconds "$base" "@$work/lines" "${templates[$t]}") "
    times[new$t]+="$(seconds "$bin/digestor" "@$work/lines" "${templates[$t]}") "
  done
done
printf '%-14s %12s %12s %8s %s\n' template "base s" "this s" ratio "(medians of $rounds rounds, output identical)"
for t in 0 1; do
  b=$(printf '%s\n' ${times[base$t]} | bench_median)
  n=$(printf '%s\n' ${times[new$t]} | bench_median)
  awk -v name="${names[$t]}" -v b="$b" -v n="$n" \
    'BEGIN { printf "%-14s %12.3f %12.3f %8.3f\n", name, b, n, n / b }'
done
rss() { /usr/bin/time -f %M "$bin/digestor" "@$1" "${templates[0]}" 2>&1 >/dev/null | tail -n 1; }
if [ -x /usr/bin/time ]; then
  printf '%-34s %12s\n' "peak memory KiB, 100,000 lines" "$(rss "$work/lines100k")"
  printf '%-34s %12s\n' "peak memory KiB, 1,000,000 lines" "$(rss "$work/lines")"
fi

echo
echo "== start-up against a minimal C program"
printf '#include <stdio.h>\nint main(void) { puts("hello"); return 0; }\n' >"$work/hello.c"
cc -O2 -o "$work/hello" "$work/hello.c"
loop() {  # loop() N CMD...: wall seconds of N runs
  local start i
  start=$(bench_now_ns)
  for ((i = 0; i < $1; i++)); do "${@:2}" >/dev/null 2>&1 || true; done
  awk -v s="$start" -v e="$(bench_now_ns)" 'BEGIN { printf "%.6f\n", (e - s) / 1e9 }'
}
declare -A total=()
for _ in 1 2 3 4 5; do  # rounds side by side, so drift hits all three alike
  total[hello]+="$(loop 200 "$work/hello") "
  total[quotidia]+="$(loop 200 "$bin/quotidia" 4711 1 2 95) "
  total[digestor]+="$(loop 200 "$bin/digestor" secret) "
done
h=$(printf '%s\n' ${total[hello]} | bench_median)
printf '%-24s %14s %8s\n' program "ms per run" ratio
for p in hello quotidia digestor; do
  m=$(printf '%s\n' ${total[$p]} | bench_median)
  awk -v p="$p" -v m="$m" -v h="$h" 'BEGIN { printf "%-24s %14.3f %8.2f\n", p, m * 1000 / 200, m / h }'
done

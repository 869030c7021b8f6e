#!/usr/bin/env bash
# twyn against `sh -c CMD 2>&1 | tee FILE` on the same machine in one run: a command that
# writes 100 MB (cat of a large file), twyn's standard error and tee's standard output sent to
# /dev/null, runs taken in turn. Then how soon a prompt without a newline reaches twyn's
# standard error. Prints a table of medians.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
runs="${RUNS:-9}"

cmake --preset bench -S "$root" >/dev/null
cmake --build "$root/build-bench" --target twyn -j >/dev/null
twyn="$root/build-bench/bin/twyn"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
big="$work/big.log"
yes 'cc -O2 -c src/module.c -o obj/module.o   warning: unused variable [-Wunused]' |
  head -c 100000000 >"$big" || true  # yes ends on the broken pipe

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/twyn.times"
: >"$work/tee.times"
for ((i = 0; i <= runs; i++)); do  # the first round warms the caches and is not counted
  start=$(now_ns)
  "$twyn" "$work/twyn.out" "cat '$big'" 2>/dev/null
  twyn_ns=$(($(now_ns) - start))
  cmp -s "$big" "$work/twyn.out" || { echo "twyn lost or changed output" >&2; exit 1; }

  start=$(now_ns)
  sh -c "cat '$big'" 2>&1 | tee "$work/tee.out" >/dev/null
  tee_ns=$(($(now_ns) - start))

  if ((i > 0)); then
    echo "$twyn_ns" >>"$work/twyn.times"
    echo "$tee_ns" >>"$work/tee.times"
  fi
done
twyn_ms=$(median <"$work/twyn.times" | awk '{ printf "%.1f", $1 / 1e6 }')
tee_ms=$(median <"$work/tee.times" | awk '{ printf "%.1f", $1 / 1e6 }')

# The prompt carries the moment it is written; the reader notes when it arrives.
: >"$work/latency"
for ((i = 0; i < runs; i++)); do
  "$twyn" "$work/prompt.out" 'printf "%s" "$(date +%s%N)"; sleep 0.3' 2>&1 >/dev/null |
    { IFS= read -r -n 19 written; echo $((($(now_ns) - written) / 1000)) >>"$work/latency"; cat >/dev/null; }
done
latency_ms=$(median <"$work/latency" | awk '{ printf "%.2f", $1 / 1e3 }')
latency_max_ms=$(sort -n "$work/latency" | tail -1 | awk '{ printf "%.2f", $1 / 1e3 }')

awk -v tw="$twyn_ms" -v te="$tee_ms" -v n="$runs" -v lat="$latency_ms" -v latmax="$latency_max_ms" 'BEGIN {
  ratio = (tw - 250) / te
  printf "100 MB through each, median of %d runs (wall time)\n\n", n
  row = "| %-34s | %9s |\n"
  printf row, "command", "median ms"
  printf "|------------------------------------|----------:|\n"
  printf row, "twyn FILE \"cat BIG\" 2>/dev/null", sprintf("%.1f", tw)
  printf row, "twyn, less its fixed 250 ms", sprintf("%.1f", tw - 250)
  printf row, "sh -c \"cat BIG\" 2>&1 | tee FILE", sprintf("%.1f", te)
  printf "\n(twyn - 250 ms) / tee = %.2f  (target at most 1.50: %s)\n", ratio, ratio <= 1.5 ? "met" : "NOT met"
  printf "prompt without newline on twyn stderr: median %s ms, worst %s ms (target under 50 ms: %s)\n",
         lat, latmax, latmax < 50 ? "met" : "NOT met"
}'

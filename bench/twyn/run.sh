#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# twyn against `sh -c CMD 2>&1 | tee FILE` on the same machine in one run. The copy cost of
# each is the time with a large file less the time with an empty one, so that twyn's fixed
# 250 ms end wait and the start of the shells drop out:
#   (twyn LOG 'cat BIG' - twyn LOG 'cat EMPTY') / (sh -c 'cat BIG' 2>&1 | tee LOG - the same with EMPTY)
# Every screen copy goes to /dev/null; each log is removed before its run (emptying a large
# file costs more than the copy). Rounds are interleaved; medians are shown. Then how soon a
# prompt without a newline reaches twyn's standard error.
#   SIZE_MB   size of BIG (default 1024)
#   RUNS      counted rounds (default 7; one more warms the caches)
#   BASELINE  another twyn binary to measure side by side (e.g. a build of an older commit)
# shellcheck source=bench/common.sh
. "$(dirname "$0")/../common.sh"
runs="${RUNS:-7}"
size_mb="${SIZE_MB:-1024}"

bench_build twyn
twyn="$bin/twyn"
baseline="${BASELINE:-}"
bench_workdir
big="$work/big.src"
empty="$work/empty.src"
yes 'cc -O2 -c src/module.c -o obj/module.o   warning: unused variable [-Wunused]' |
  head -c $((size_mb * 1024 * 1024)) >"$big" || true  # yes ends on the broken pipe
: >"$empty"
log="$work/run.log"


# time_twyn BINARY SOURCE: nanoseconds of one run, its log removed first.
time_twyn() {
  rm -f "$log"
  local start=$(bench_now_ns)
  "$1" "$log" "cat '$2'" 2>/dev/null
  echo $(($(bench_now_ns) - start))
}
time_tee() {
  rm -f "$log"
  local start=$(bench_now_ns)
  sh -c "cat '$1'" 2>&1 | tee "$log" >/dev/null
  echo $(($(bench_now_ns) - start))
}

subjects=(twyn tee)
[[ -n "$baseline" ]] && subjects+=(baseline)
for s in "${subjects[@]}"; do : >"$work/$s.big"; : >"$work/$s.empty"; done

for ((i = 0; i <= runs; i++)); do  # round 0 warms the caches and checks the copies
  for s in "${subjects[@]}"; do
    case "$s" in
      twyn) big_ns=$(time_twyn "$twyn" "$big") ;;
      baseline) big_ns=$(time_twyn "$baseline" "$big") ;;
      tee) big_ns=$(time_tee "$big") ;;
    esac
    if ((i == 0)); then
      cmp -s "$big" "$log" || { echo "$s lost or changed output" >&2; exit 1; }
    fi
    case "$s" in
      twyn) empty_ns=$(time_twyn "$twyn" "$empty") ;;
      baseline) empty_ns=$(time_twyn "$baseline" "$empty") ;;
      tee) empty_ns=$(time_tee "$empty") ;;
    esac
    if ((i > 0)); then
      echo "$big_ns" >>"$work/$s.big"
      echo "$empty_ns" >>"$work/$s.empty"
    fi
  done
done
rm -f "$log"
ms() { bench_median <"$1" | awk '{ printf "%.1f", $1 / 1e6 }'; }

# The prompt carries the moment it is written; the reader notes when it arrives.
: >"$work/latency"
for ((i = 0; i < runs; i++)); do
  "$twyn" "$work/prompt.out" 'printf "%s" "$(date +%s%N)"; sleep 0.3' 2>&1 >/dev/null |
    { IFS= read -r -n 19 written; echo $((($(bench_now_ns) - written) / 1000)) >>"$work/latency"; cat >/dev/null; }
done
latency_ms=$(bench_median <"$work/latency" | awk '{ printf "%.2f", $1 / 1e3 }')
latency_max_ms=$(sort -n "$work/latency" | tail -1 | awk '{ printf "%.2f", $1 / 1e3 }')

{
  echo "twyn $(ms "$work/twyn.big") $(ms "$work/twyn.empty")"
  echo "tee $(ms "$work/tee.big") $(ms "$work/tee.empty")"
  [[ -n "$baseline" ]] && echo "baseline $(ms "$work/baseline.big") $(ms "$work/baseline.empty")"
  true
} | awk -v n="$runs" -v mb="$size_mb" -v lat="$latency_ms" -v latmax="$latency_max_ms" '
  { big[$1] = $2; empty[$1] = $3; order[NR] = $1 }
  END {
    printf "%d MiB through each, medians of %d interleaved rounds (wall time, ms)\n\n", mb, n
    row = "| %-44s | %9s | %9s | %9s |\n"
    printf row, "command", "BIG", "EMPTY", "copy"
    printf "|----------------------------------------------|----------:|----------:|----------:|\n"
    name["twyn"] = "twyn LOG \"cat FILE\" 2>/dev/null"
    name["baseline"] = "baseline twyn LOG \"cat FILE\" 2>/dev/null"
    name["tee"] = "sh -c \"cat FILE\" 2>&1 \\| tee LOG >/dev/null"  # the bar escaped for Markdown
    for (i = 1; i <= NR; i++) {
      s = order[i]
      printf row, name[s], sprintf("%.1f", big[s]), sprintf("%.1f", empty[s]), sprintf("%.1f", big[s] - empty[s])
    }
    ratio = (big["twyn"] - empty["twyn"]) / (big["tee"] - empty["tee"])
    printf "\ncopy ratio twyn / tee = %.2f  (target at most 0.45: %s)\n", ratio, ratio <= 0.45 ? "met" : "NOT met"
    if ("baseline" in big) {
      printf "copy ratio baseline / tee = %.2f\n", (big["baseline"] - empty["baseline"]) / (big["tee"] - empty["tee"])
    }
    printf "prompt without newline on twyn stderr: median %s ms, worst %s ms (target under 50 ms: %s)\n",
           lat, latmax, latmax < 50 ? "met" : "NOT met"
  }'

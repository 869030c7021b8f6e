# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034  # root, bin and work serve the scripts that source it
# Shared prologue of the benchmark scripts; source it, do not run it:
#   . "$(dirname "$0")/../common.sh"
# It sets `root` (the source tree) and `bin` (the bench build's programs) and offers:
#   bench_build TARGET...        configure the `bench` preset and build TARGETs (at most -j8);
#                                with BENCH_HARDENED=1 in the environment, the same release
#                                build with the flags of the Debian package (dpkg-buildflags,
#                                hardening=+all) in build-bench-hardened
#   bench_workdir                make a scratch directory `work`, removed when the script ends
#   bench_now_ns                 the wall clock in nanoseconds
#   bench_time_ns REPEAT CMD     wall nanoseconds of REPEAT runs of the shell text CMD
#   bench_rounds ROUNDS REPEAT NAME CMD [NAME CMD]...
#                                ROUNDS interleaved rounds: in each, every CMD runs REPEAT
#                                times in turn, so drift of the machine hits all alike; the
#                                nanoseconds of each round go to "$work/times.NAME"
#   bench_median_ns NAME         median nanoseconds of the rounds of NAME
#   bench_median                 median of the numbers on standard input
#   bench_ratio A B [DIGITS]     A / B, printed with DIGITS decimals (default 2)
#   bench_header_corpus FILE     every C header under /usr/include into FILE, in a fixed
#                                order, trailing white space stripped, lines of 1000 or more
#                                characters left out (texweave's benchmarks share it)
#   bench_peak_kib CMD           peak resident memory in KiB of the shell text CMD, from
#                                /usr/bin/time -v where it is present, else "n/a"
# CMD texts run through `eval` in the current shell (no extra shell per run) with standard
# output and standard error thrown away; a command that fails does not end the benchmark.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
[ "${BENCH_HARDENED:-0}" = 1 ] && build="$root/build-bench-hardened"
bin="$build/bin"
export LC_ALL=C

bench_build() {
  if [ "${BENCH_HARDENED:-0}" = 1 ]; then
    (
      export DEB_BUILD_MAINT_OPTIONS=hardening=+all
      eval "$(dpkg-buildflags --export=sh)"
      cmake --preset bench -S "$root" -B "$build" >/dev/null
    )
  else
    cmake --preset bench -S "$root" >/dev/null
  fi
  cmake --build "$build" --target "$@" -j8 >/dev/null
}

bench_header_corpus() {
  find /usr/include -name '*.h' -type f -print0 | sort -z | xargs -0 cat |
    sed 's/[ \t\r]*$//' | awk 'length($0) < 1000' >"$1"
}

bench_workdir() {
  work="$(mktemp -d)"
  # shellcheck disable=SC2064  # the directory's name is fixed now, on purpose
  trap "rm -rf '$work'" EXIT
}

bench_now_ns() { date +%s%N; }

bench_time_ns() {
  local repeat="$1" cmd="$2" start end i
  start=$(bench_now_ns)
  for ((i = 0; i < repeat; i++)); do
    eval "$cmd" >/dev/null 2>&1 || true
  done
  end=$(bench_now_ns)
  echo $((end - start))
}

bench_rounds() {
  local rounds="$1" repeat="$2" r i
  shift 2
  local -a pairs=("$@")
  for ((i = 0; i < ${#pairs[@]}; i += 2)); do : >"$work/times.${pairs[$i]}"; done
  for ((r = 0; r < rounds; r++)); do
    for ((i = 0; i < ${#pairs[@]}; i += 2)); do
      bench_time_ns "$repeat" "${pairs[$((i + 1))]}" >>"$work/times.${pairs[$i]}"
    done
  done
}

bench_median() {
  sort -n | awk '{ v[NR] = $1 }
    END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bench_median_ns() { bench_median <"$work/times.$1"; }

bench_ratio() {
  awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { if (b == 0) print "n/a"; else printf "%.*f\n", d, a / b }'
}

bench_peak_kib() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -v -o "$work/peak" bash -c "$1" >/dev/null 2>&1 || true
    awk -F': *' '/Maximum resident set size/ { print $2 }' "$work/peak"
  else
    echo "n/a"
  fi
}

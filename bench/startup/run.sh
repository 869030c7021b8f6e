#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up cost: a build runs the programs on small files hundreds of times, and such a run is
# nearly all start-up. This measures the CPU time (user + system) and the minor page faults
# of one short run of each program, side by side with what it is held against:
#   - texweave on a slice of a C header (its first 2,000 bytes, cut at a line end, trailing
#     white space stripped) with the 20 changes of bench/texweave/pairs.tsv, against
#     `sed -f` with the same 20 pairs (the two outputs compared with cmp first);
#     target: CPU at most 1.0 times sed's, minor faults at most 1.5 times sed's;
#   - digestor, template `[$P1#]` on a file of two data lines, against a minimal C program
#     that prints one line; target: CPU at most 1.3 times the C program's;
#   - quotidia `1234 1 1 99` against the C program; target: CPU at most 1.3 times.
# Rounds are interleaved (bench_cpu_rounds: each round runs every command 100 times in turn,
# every run started with posix_spawn); the table shows the medians per run, their ratios and
# the shared libraries each program loads. With BENCH_HARDENED=1 the programs are built as
# the Debian packages build them (dpkg-buildflags, hardening=+all: PIE, bound at start) and
# the C program with the same flags. With BASELINE naming a directory of programs of another
# build (its bin/, e.g. a build of an earlier commit), those run in the same rounds too, their
# outputs compared with this build's, and the table adds the ratio of this build to them.
#   [BENCH_HARDENED=1] [BASELINE=DIR] bench/startup/run.sh [ROUNDS]     (default 7)
# shellcheck source=bench/common.sh
. "$(dirname "$0")/../common.sh"
rounds="${1:-7}"
repeat=100
baseline="${BASELINE:-}"
[ -z "$baseline" ] || baseline="$(cd "$baseline" && pwd)"
bench_build texweave digestor quotidia
bench_workdir
cd "$work"

# The C program, built as the programs are: plain, or with the package's flags.
printf '#include <stdio.h>\nint main(void) { puts("hello"); return 0; }\n' >hello.c
bench_cc hello hello.c

# The slice, and the 20 pairs as a changes file and as a sed script.
awk '{ sub(/[ \t\r]+$/, ""); n += length($0) + 1; if (n > 2000) exit; print }' \
  /usr/include/stdio.h >slice.h
here="$root/bench/texweave"
awk -v as=changes -f "$here/pairs_as.awk" "$here/pairs.tsv" >changes.txt
awk -v as=sed -f "$here/pairs_as.awk" "$here/pairs.tsv" >script.sed
printf 'alice pw1 g1 x y\nbob pw2 g2 x y\n' >two.txt

# name, reference, command: each program runs the way its target names, writing its output
# file (texweave) or its standard output (the others) where the checks below compare it.
names=(hello sed texweave digestor quotidia)
references=("" "" sed hello hello)
commands=(
  "'$work/hello' > out-hello.txt"
  "sed -f script.sed slice.h > out-sed.txt"
  "'$bin/texweave' changes.txt slice.h out-texweave.txt"
  "'$bin/digestor' @two.txt '[\$P1#]' > out-digestor.txt"
  "'$bin/quotidia' 1234 1 1 99 > out-quotidia.txt"
)
if [ -n "$baseline" ]; then
  for program in texweave digestor quotidia; do
    [ -x "$baseline/$program" ] || continue
    for i in "${!names[@]}"; do
      [ "${names[$i]}" = "$program" ] || continue
      names+=("base-$program")
      references+=("${references[$i]}")
      commands+=("${commands[$i]//"'$bin/$program'"/"'$baseline/$program'"}")
      commands[-1]="${commands[-1]//out-$program/out-base-$program}"
    done
  done
fi

# One run of each first: every program runs, and gives the output it should.
for i in "${!names[@]}"; do
  status=0
  eval "${commands[$i]}" 2>/dev/null >/dev/null || status=$?
  ((status < 126)) || { echo "${names[$i]} does not run" >&2; exit 1; }
done
cmp out-texweave.txt out-sed.txt
[ "$(cat out-digestor.txt)" != "" ] || { echo "digestor wrote nothing" >&2; exit 1; }
for program in texweave digestor quotidia; do
  [ ! -e "out-base-$program.txt" ] || cmp "out-$program.txt" "out-base-$program.txt"
done
printf 'slice: %s bytes, %s lines; texweave and sed: identical output' \
  "$(wc -c <slice.h)" "$(wc -l <slice.h)"
[ -z "$baseline" ] || printf '; baseline %s: identical output' "$baseline"
printf '\n'

pairs=()
for i in "${!names[@]}"; do pairs+=("${names[$i]}" "${commands[$i]}"); done
bench_cpu_rounds "$rounds" "$repeat" "${pairs[@]}"
declare -A cpu faults
for name in "${names[@]}"; do
  cpu[$name]=$(bench_median_cpu_ns "$name")
  faults[$name]=$(bench_median_faults "$name")
done

# loaded PROGRAM: the shared libraries that the loader maps for PROGRAM, in its order.
loaded() {
  LD_TRACE_LOADED_OBJECTS=1 "$1" 2>/dev/null |
    awk '$1 !~ /^linux-vdso|^\/|ld-linux/ { printf "%s%s", sep, $1; sep = " " }'
}
per_run() { awk -v v="$1" -v n="$repeat" -v d="$2" 'BEGIN { printf "%.*f", d, v / n }'; }
program_of() {
  case "$1" in
    hello) echo "$work/hello" ;;
    sed) command -v sed ;;
    base-*) echo "$baseline/${1#base-}" ;;
    *) echo "$bin/$1" ;;
  esac
}

build_kind="build tree"
[ "${BENCH_HARDENED:-0}" = 1 ] && build_kind="package build (hardened)"
printf '%s; median of %d rounds of %d runs each, per run\n\n' "$build_kind" "$rounds" "$repeat"
printf '| %-13s | %6s | %6s | %-10s | %5s | %6s | %-46s |\n' run "CPU ms" faults "against" CPU faults \
  "shared libraries loaded"
printf '|%s|%s|%s|%s|%s|%s|%s|\n' --------------- -------- -------- ------------ ------- -------- \
  ------------------------------------------------
for i in "${!names[@]}"; do
  name="${names[$i]}"
  reference="${references[$i]}"
  against="" cpu_ratio="" fault_ratio=""
  if [ -n "$reference" ]; then
    against="$reference"
    [ "$against" = hello ] && against="C program"
    cpu_ratio=$(bench_ratio "${cpu[$name]}" "${cpu[$reference]}")
    fault_ratio=$(bench_ratio "${faults[$name]}" "${faults[$reference]}")
  fi
  label="$name"
  [ "$name" = hello ] && label="C program"
  [ "$name" = sed ] && label="sed -f"
  printf '| %-13s | %6s | %6s | %-10s | %5s | %6s | %-46s |\n' "$label" \
    "$(per_run "${cpu[$name]}" 6 | awk '{ printf "%.2f", $1 / 1e6 }')" \
    "$(per_run "${faults[$name]}" 0)" "$against" "$cpu_ratio" "$fault_ratio" \
    "$(loaded "$(program_of "$name")")"
done

# verdict VALUE LIMIT: "met" or "NOT met".
verdict() { awk -v v="$1" -v l="$2" 'BEGIN { print (v != "n/a" && v <= l) ? "met" : "NOT met" }'; }
target() {
  local label="$1" name="$2" reference="$3" cpu_limit="$4" fault_limit="${5:-}" r line
  r=$(bench_ratio "${cpu[$name]}" "${cpu[$reference]}")
  line=$(printf '%-20s CPU %s (at most %s: %s)' "$label" "$r" "$cpu_limit" "$(verdict "$r" "$cpu_limit")")
  if [ -n "$fault_limit" ]; then
    r=$(bench_ratio "${faults[$name]}" "${faults[$reference]}")
    line+=$(printf ', faults %s (at most %s: %s)' "$r" "$fault_limit" "$(verdict "$r" "$fault_limit")")
  fi
  echo "$line"
}
printf '\ntargets\n'
target "texweave / sed:" texweave sed 1.00 1.50
target "digestor / C:" digestor hello 1.30
target "quotidia / C:" quotidia hello 1.30
if [ -n "$baseline" ]; then
  printf '\nthis build / baseline %s\n' "$baseline"
  for program in texweave digestor quotidia; do
    [ -n "${cpu[base-$program]:-}" ] || continue
    printf '%-20s CPU %s, faults %s\n' "$program:" \
      "$(bench_ratio "${cpu[$program]}" "${cpu[base-$program]}")" \
      "$(bench_ratio "${faults[$program]}" "${faults[base-$program]}")"
  done
fi

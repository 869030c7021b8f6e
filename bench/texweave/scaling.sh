#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How texweave's cost grows with the number of changes, on the corpus of run.sh (every C
# header under /usr/include, trailing white space stripped, lines of 1000 or more characters
# dropped):
#  - identifier changes `id -> x_id` for 20, 200, 2,000 and 20,000 identifiers drawn with a
#    fixed seed (identifiers.sh), loading and matching included, standard output to
#    /dev/null: median wall time, the ratio to 20 changes, the replacements made, peak memory;
#  - the 20,000 identifiers again, each with an "@" after it, which next to no identifier
#    is followed by: what finding costs with that many texts, nearly without replacements;
#  - 10,000 against 20,000 in-line definitions, each followed by a text line.
# Medians of interleaved rounds, so that drift of the machine hits every row alike. With
# TEXWEAVE_BASELINE naming another texweave binary (an earlier build kept aside), every row
# runs with it too in the same rounds, its output compared with this one's, and the table
# shows its time and the ratio of this build to it.
#   [TEXWEAVE_BASELINE=/path/to/texweave] bench/texweave/scaling.sh [ROUNDS]     (default 5)
. "$(dirname "$0")/../common.sh"
here="$root/bench/texweave"
rounds="${1:-5}"

bench_texweave

echo "building the corpus ..."
bench_header_corpus corpus.txt
printf 'corpus: %s bytes, %s lines\n' "$(wc -c < corpus.txt)" "$(wc -l < corpus.txt)"

counts=(20 200 2000 20000)
args=()
for n in "${counts[@]}"; do
  "$here/identifiers.sh" corpus.txt "$n" > "ids$n.txt"
  args+=("ids$n" "'$texweave' ids$n.txt corpus.txt out$n.txt")
done
sed 's|^\($DefineTextChange /[^/]*\)/|\1@/|' ids20000.txt > absent20000.txt
args+=(absent20000 "'$texweave' absent20000.txt corpus.txt out-absent.txt")

# In-line definitions, each followed by a line that uses it and an older one.
for n in 10000 20000; do "$here/inline_definitions.sh" "$n" > "inline$n.txt"; done
echo '$DefineTextChange /no such text/ /x/' > one.txt
args+=(inline10000 "'$texweave' one.txt inline10000.txt out-inline.txt")
args+=(inline20000 "'$texweave' one.txt inline20000.txt out-inline.txt")

# The same rows with the baseline, named with a "b-" in front.
if [ -n "$baseline" ]; then
  count="${#args[@]}"
  for ((i = 0; i < count; i += 2)); do
    args+=("b-${args[$i]}" "${args[$((i + 1))]//"'$texweave'"/"'$baseline'"}")
  done
  for ((i = 0; i < count; i += 2)); do
    mine="${args[$((i + 1))]}"
    out="${mine##* }"
    eval "$mine" >/dev/null 2>&1
    cp "$out" "mine-$out"
    eval "${args[$((count + i + 1))]}" >/dev/null 2>&1
    cmp "mine-$out" "$out"
  done
  echo "outputs of the baseline $baseline: identical"
fi

bench_rounds "$rounds" 1 "${args[@]}"

# Median seconds of a row with the baseline, and this build's over the baseline's; empty
# columns without one.
against() {
  [ -n "$baseline" ] || return 0
  local b
  b="$(bench_median_ns "b-$1")"
  printf ' %10s %10s' "$(bench_ratio "$b" 1000000000 3)" "$(bench_ratio "$(bench_median_ns "$1")" "$b")"
}

# The replacements that a run made, from its totals line.
replacements() {
  "$texweave" "$1" corpus.txt out-count.txt 2>&1 >/dev/null |
    sed -n 's/^\([0-9,]*\) changes made to .*/\1/p'
}

echo
echo "identifier changes ($rounds interleaved rounds, medians)"
heads=""
[ -n "$baseline" ] && heads="$(printf ' %10s %10s' "baseline s" "/ baseline")"
printf '%-10s %10s %10s %14s %12s%s\n' changes "median s" "/ 20" replacements "peak KiB" "$heads"
base="$(bench_median_ns ids20)"
for n in "${counts[@]}"; do
  t="$(bench_median_ns "ids$n")"
  printf '%-10s %10s %10s %14s %12s%s\n' "$n" "$(bench_ratio "$t" 1000000000 3)" \
    "$(bench_ratio "$t" "$base")" "$(replacements "ids$n.txt")" \
    "$(bench_peak_kib "'$texweave' ids$n.txt corpus.txt out$n.txt")" "$(against "ids$n")"
done
t="$(bench_median_ns absent20000)"
printf '%-10s %10s %10s %14s %12s%s\n' "20000 @" "$(bench_ratio "$t" 1000000000 3)" \
  "$(bench_ratio "$t" "$base")" "$(replacements absent20000.txt)" \
  "$(bench_peak_kib "'$texweave' absent20000.txt corpus.txt out-absent.txt")" "$(against absent20000)"
echo "targets: 2000 at most 2.00 and 20000 at most 5.00 times 20; peak under 16 MB with 20,"
echo "under 64 MB with 20000"

echo
echo "in-line definitions, each followed by a text line"
printf '%-10s %10s %10s %12s%s\n' definitions "median s" "/ 10000" "peak KiB" "$heads"
small="$(bench_median_ns inline10000)"
for n in 10000 20000; do
  t="$(bench_median_ns "inline$n")"
  printf '%-10s %10s %10s %12s%s\n' "$n" "$(bench_ratio "$t" 1000000000 3)" "$(bench_ratio "$t" "$small")" \
    "$(bench_peak_kib "'$texweave' one.txt inline$n.txt out-inline.txt")" "$(against "inline$n")"
done
echo "target: 20000 at most 2.20 times 10000"

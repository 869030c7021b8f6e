#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions that texweave runs execute, counted by valgrind's callgrind: unlike time, the
# count does not change with the load of a shared machine, so two builds compare to the
# percent. The whole run counts, from the program's start to its exit. The rows:
#  - on the first 5 MB (whole lines) of the corpus of run.sh, the 20 pairs of pairs.tsv,
#    2,000 and 20,000 identifiers `id -> x_id`, and the 20,000 with an `@` after each From
#    text, which next to none matches (identifiers.sh with its fixed seed, drawn from the
#    whole corpus: the texts of scaling.sh);
#  - 10,000 and 20,000 in-line definitions, each followed by a text line, with one change
#    that never occurs (inline_definitions.sh, as in scaling.sh).
# With TEXWEAVE_BASELINE naming another texweave binary (an earlier build kept aside), every
# row runs with it as well, the two outputs are compared, and the table shows the ratio of
# this build's count to the baseline's. valgrind, where missing, is installed from Debian.
#   [TEXWEAVE_BASELINE=/path/to/texweave] bench/texweave/instructions.sh
# shellcheck source=bench/common.sh
. "$(dirname "$0")/../common.sh"
here="$root/bench/texweave"

bench_need valgrind valgrind
bench_texweave

echo "building the corpus ..."
bench_header_corpus corpus.txt
bench_head_bytes corpus.txt 5000000 slice.txt
printf 'its first 5 MB: %s bytes, %s lines\n' "$(wc -c < slice.txt)" "$(wc -l < slice.txt)"

awk -v as=changes -f "$here/pairs_as.awk" "$here/pairs.tsv" > pairs.txt
"$here/identifiers.sh" corpus.txt 2000 > ids2000.txt
"$here/identifiers.sh" corpus.txt 20000 > ids20000.txt
"$here/identifiers.sh" corpus.txt 20000 20261223 @ > absent20000.txt
for n in 10000 20000; do "$here/inline_definitions.sh" "$n" > "inline$n.txt"; done
echo '$DefineTextChange /no such text/ /x/' > one.txt

# Each row: its label, its changes and its input.
labels=("20 pairs" "2,000 identifiers" "20,000 identifiers" "20,000 + @ (finding)"
  "10,000 in-line definitions" "20,000 in-line definitions")
changes=(pairs.txt ids2000.txt ids20000.txt absent20000.txt one.txt one.txt)
inputs=(slice.txt slice.txt slice.txt slice.txt inline10000.txt inline20000.txt)

# The instructions of PROGRAM on row I, its output in OUT.
count() {
  valgrind --tool=callgrind --callgrind-out-file=callgrind.out \
    "$1" "${changes[$2]}" "${inputs[$2]}" "$3" > /dev/null 2> valgrind.log ||
    { cat valgrind.log >&2 && return 1; }
  sed -n 's/^summary: //p' callgrind.out
}

echo
heads=""
[ -z "$baseline" ] || heads="$(printf ' %15s %10s' baseline "/ baseline")"
printf '%-28s %15s%s\n' row instructions "$heads"
for i in "${!labels[@]}"; do
  mine="$(count "$texweave" "$i" out-this.txt)"
  columns=""
  if [ -n "$baseline" ]; then
    theirs="$(count "$baseline" "$i" out-base.txt)"
    cmp out-this.txt out-base.txt
    columns="$(printf ' %15s %10s' "$theirs" "$(bench_ratio "$mine" "$theirs" 4)")"
  fi
  printf '%-28s %15s%s\n' "${labels[$i]}" "$mine" "$columns"
done
[ -z "$baseline" ] || echo "outputs of the baseline $baseline: identical"
echo "target: every row within 2 % of the baseline's (/ baseline from 0.98 to 1.02)"

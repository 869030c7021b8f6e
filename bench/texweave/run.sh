#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# texweave against GNU sed, perl and cat on real text: every C header under /usr/include,
# trailing white space stripped and lines of 1000 or more characters dropped, with the 20
# fixed-string changes of pairs.tsv (From, a tab, To; some To texts hold a later From text).
# Checks that texweave, sed and perl make identical output, then prints the median wall
# times of interleaved rounds (each round runs every command once, in turn, so that drift of
# the machine hits all alike) and their ratios, the peak memory, and the time to load 100,000
# definitions. With TEXWEAVE_BASELINE naming another texweave binary (an earlier build kept
# aside), that one runs in the same rounds too, its output compared with this one's.
#   [TEXWEAVE_BASELINE=/path/to/texweave] bench/texweave/run.sh [ROUNDS]     (default 7)
. "$(dirname "$0")/../common.sh"
here="$root/bench/texweave"
rounds="${1:-7}"

bench_texweave

echo "building the corpus ..."
bench_header_corpus corpus.txt
printf 'corpus: %s bytes, %s lines\n' "$(wc -c < corpus.txt)" "$(wc -l < corpus.txt)"

# The same pairs three ways: a changes file, a sed script, a perl program.
awk -v as=changes -f "$here/pairs_as.awk" "$here/pairs.tsv" > changes.txt
awk -v as=sed -f "$here/pairs_as.awk" "$here/pairs.tsv" > script.sed
awk -F'\t' '
  function literal(s) { gsub(/[^A-Za-z0-9_ ]/, "\\\\&", s); return s }
  { printf "s/%s/%s/g;\n", literal($1), literal($2) }' "$here/pairs.tsv" > script.pl

"$texweave" changes.txt corpus.txt out-texweave.txt >/dev/null 2>&1
sed -f script.sed corpus.txt > out-sed.txt
perl -p script.pl corpus.txt > out-perl.txt
cmp out-texweave.txt out-sed.txt
cmp out-texweave.txt out-perl.txt
echo "outputs of texweave, sed and perl: identical ($(wc -c < out-texweave.txt) bytes)"
if [ -n "$baseline" ]; then
  "$baseline" changes.txt corpus.txt out-baseline.txt >/dev/null 2>&1
  cmp out-texweave.txt out-baseline.txt
  echo "output of the baseline $baseline: identical"
fi

# 100,000 distinct definitions, plainly and with a character escape in every To text.
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "$DefineTextChange /name%d/ /value%d/\n", i, i }' > defs.txt
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "$DefineTextChange /name%d/ /v<$0x41>%d/\n", i, i }' > defs-escaped.txt
echo "name7 name99999" > small.txt

names=(texweave "sed -f" perl cat "load 100000 definitions" "load 100000 with escapes")
commands=(
  "'$texweave' changes.txt corpus.txt out-texweave.txt >/dev/null 2>&1"
  "sed -f script.sed corpus.txt > out-sed.txt"
  "perl -p script.pl corpus.txt > out-perl.txt"
  "cat corpus.txt > out-cat.txt"
  "'$texweave' defs.txt small.txt out-small.txt >/dev/null 2>&1"
  "'$texweave' defs-escaped.txt small.txt out-small.txt >/dev/null 2>&1"
)
if [ -n "$baseline" ]; then
  names+=("baseline" "baseline load 100000" "baseline load with escapes")
  commands+=(
    "'$baseline' changes.txt corpus.txt out-baseline.txt >/dev/null 2>&1"
    "'$baseline' defs.txt small.txt out-small.txt >/dev/null 2>&1"
    "'$baseline' defs-escaped.txt small.txt out-small.txt >/dev/null 2>&1"
  )
fi

# Median wall seconds of each command over the interleaved rounds.
args=()
for i in "${!names[@]}"; do args+=("c$i" "${commands[$i]}"); done
bench_rounds "$rounds" 1 "${args[@]}"
declare -a medians
for i in "${!names[@]}"; do medians[$i]="$(bench_ratio "$(bench_median_ns "c$i")" 1000000000 3)"; done

peak() { /usr/bin/time -f %M bash -c "$1" 2>&1 >/dev/null | tail -1; }

echo
printf '%-28s %10s %14s %14s %12s\n' command "median s" "texweave / it" "it / cat" "peak KiB"
for i in 0 1 2 3; do
  printf '%-28s %10s %14s %14s %12s\n' "${names[$i]}" "${medians[$i]}" \
    "$(awk -v a="${medians[0]}" -v b="${medians[$i]}" 'BEGIN { printf "%.3f", a / b }')" \
    "$(awk -v a="${medians[$i]}" -v b="${medians[3]}" 'BEGIN { printf "%.1f", a / b }')" \
    "$(peak "${commands[$i]}")"
done
for i in 4 5; do
  printf '%-28s %10s %14s %14s %12s\n' "${names[$i]}" "${medians[$i]}" "" "" "$(peak "${commands[$i]}")"
done
if [ -n "$baseline" ]; then
  # The baseline's rows, with the ratio of this build to it.
  mine=(0 4 5)
  for i in 6 7 8; do
    printf '%-28s %10s %14s %14s %12s\n' "${names[$i]}" "${medians[$i]}" \
      "$(awk -v a="${medians[${mine[$((i - 6))]}]}" -v b="${medians[$i]}" 'BEGIN { printf "%.3f", a / b }')" \
      "$(awk -v a="${medians[$i]}" -v b="${medians[3]}" 'BEGIN { printf "%.1f", a / b }')" \
      "$(peak "${commands[$i]}")"
  done
  echo "(on the baseline rows, texweave / it is this build's matching row over the baseline's)"
fi
echo "targets: texweave at most 0.10 of sed -f (texweave / it) and at most 3.0 times cat (it / cat)"

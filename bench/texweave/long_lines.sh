#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# texweave on long lines, against the plain loop of one replacement per rule in turn written
# in Python (rule_by_rule.py), with the inputs of long_lines.py:
#  - 65, 68 and 127 rules in a chain over a line of 1 MB that grows past 100 MB, every rule
#    changing it all along: where rescans after each change would cost texweave more than
#    taking the line rule by rule;
#  - 1,000 rules of which 10 occur in a line of 1 MB: where one scan spares the others;
#  - the peak memory on lines of 16 MB: the 20 pairs of run.sh on its corpus joined into one
#    line, chained rules (a -> b, b -> c, ...) on random letters, and a -> b on a line of "a".
# Checks that texweave and the Python loop make identical output, then prints the median wall
# times of interleaved rounds, their ratio, and the peak memory against the line's length.
# With TEXWEAVE_BASELINE naming another texweave binary (an earlier build kept aside), that one
# runs in the same rounds too; its output is only compared, as a build that cut long lines
# into pieces makes another.
#   [TEXWEAVE_BASELINE=/path/to/texweave] bench/texweave/long_lines.sh [ROUNDS]     (default 3)
. "$(dirname "$0")/../common.sh"
here="$root/bench/texweave"
rounds="${1:-3}"

bench_texweave

echo "building the inputs ..."
bench_header_corpus corpus.txt
python3 "$here/long_lines.py" corpus.txt "$here/pairs.tsv"

cases=(chain65 chain68 chain127 sparse)
memory=("pairs corpus16" "letters letters16" "a as16")
megabytes() { awk -v n="$1" 'BEGIN { printf "%.1f", n / 1048576 }'; }
# A peak in KiB over a length in bytes; n/a where the peak could not be measured.
per_line() {
  case "$1" in
    '' | *[!0-9]*) echo n/a ;;
    *) bench_ratio "$(($1 * 1024))" "$2" 1 ;;
  esac
}

# Each case made by texweave, the Python loop and the baseline; only texweave and Python must
# agree.
declare -A verdict
args=()
for c in "${cases[@]}"; do
  "$texweave" "$c.txt" "$c.in" "$c.out" >/dev/null 2>&1
  python3 "$here/rule_by_rule.py" "$c.txt" "$c.in" "$c.ref"
  cmp "$c.out" "$c.ref"
  # The Python loop first: the two builds then both follow a run of the same case, not the
  # release of a larger one's memory.
  args+=("py-$c" "python3 '$here/rule_by_rule.py' $c.txt $c.in $c.ref")
  args+=("tw-$c" "'$texweave' $c.txt $c.in $c.out")
  if [ -n "$baseline" ]; then
    "$baseline" "$c.txt" "$c.in" "$c.base" >/dev/null 2>&1 || true
    verdict[$c]="$(cmp -s "$c.out" "$c.base" && echo same || echo differs)"
    args+=("b-$c" "'$baseline' $c.txt $c.in $c.base")
  fi
done
for m in "${memory[@]}"; do
  read -r rules line <<<"$m"
  "$texweave" "$rules.txt" "$line.in" "$line.out" >/dev/null 2>&1
  python3 "$here/rule_by_rule.py" "$rules.txt" "$line.in" "$line.ref"
  cmp "$line.out" "$line.ref"
done
echo "outputs of texweave and the Python loop: identical"

bench_rounds "$rounds" 1 "${args[@]}"

seconds() { bench_ratio "$(bench_median_ns "$1")" 1000000000 2; }
echo
echo "long lines ($rounds interleaved rounds, medians)"
heads=""
[ -n "$baseline" ] && heads="$(printf ' %10s %12s %8s' "baseline s" "tw / base" output)"
printf '%-9s %6s %8s %8s %10s %10s %10s%s\n' case rules "in MB" "out MB" "texweave s" "python s" \
  "tw / py" "$heads"
for c in "${cases[@]}"; do
  row=""
  if [ -n "$baseline" ]; then
    row="$(printf ' %10s %12s %8s' "$(seconds "b-$c")" \
      "$(bench_ratio "$(bench_median_ns "tw-$c")" "$(bench_median_ns "b-$c")")" "${verdict[$c]}")"
  fi
  printf '%-9s %6s %8s %8s %10s %10s %10s%s\n' "$c" "$(wc -l < "$c.txt")" \
    "$(megabytes "$(wc -c < "$c.in")")" "$(megabytes "$(wc -c < "$c.out")")" "$(seconds "tw-$c")" \
    "$(seconds "py-$c")" "$(bench_ratio "$(bench_median_ns "tw-$c")" "$(bench_median_ns "py-$c")")" "$row"
done
echo "target: texweave / python at most 1.00 on every row"

echo
echo "peak memory on one line of 16 MB"
heads=""
[ -n "$baseline" ] && heads="$(printf ' %14s %10s' "baseline KiB" "/ line")"
printf '%-20s %10s %12s %10s%s\n' case "line MB" "peak KiB" "/ line" "$heads"
for m in "${memory[@]}"; do
  read -r rules line <<<"$m"
  length="$(wc -c < "$line.in")"
  peak="$(bench_peak_kib "'$texweave' $rules.txt $line.in $line.out")"
  row=""
  if [ -n "$baseline" ]; then
    base="$(bench_peak_kib "'$baseline' $rules.txt $line.in $line.base")"
    row="$(printf ' %14s %10s' "$base" "$(per_line "$base" "$length")")"
  fi
  printf '%-20s %10s %12s %10s%s\n' "$rules on $line" "$(megabytes "$length")" "$peak" \
    "$(per_line "$peak" "$length")" "$row"
done
echo "target: peak under 16 times the line (and the fixed tables, a few MB)"

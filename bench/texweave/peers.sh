#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# texweave among the tools that find many literal texts at once, on the corpus of run.sh
# (every C header under /usr/include, trailing white space stripped, lines of 1000 or more
# characters dropped: about 100 MB). The rows:
#  - the 20 pairs of pairs.tsv, on the first 30 MB of the corpus (whole lines) and on all of
#    it, as run.sh has them;
#  - 2,000 and 20,000 identifiers `id -> x_id` drawn with SEED (identifiers.sh);
#  - the 20,000 with an `@` after each From text, and with two letters drawn at random after
#    each: what finding alone costs, as next to none of them occurs; the first texts all end
#    in one byte, the second share none.
# The commands, in interleaved rounds (each round runs every command once, in turn, so that
# drift of the machine hits all alike):
#  - texweave, the whole run: load the changes, find, replace, write the output file;
#  - ripgrep, `rg -F -f TEXTS --count-matches FILE`, which counts and writes nothing else;
#    given one file it searches on one thread and starts no other, so it needs no -j1;
#  - GNU `grep -F -f TEXTS FILE` into a file (written to /dev/null it stops at the first
#    match): -o with the identifiers, -c where it only finds; not run with the pairs;
#  - `cat FILE > out` on the row's input;
#  - with TEXWEAVE_BASELINE naming another texweave binary (an earlier build kept aside), that
#    one as well, its output compared with this one's first.
# Every row's output is compared with `sed -f` first. sed applies its s commands one by one,
# each over the whole line, so its time grows with commands times bytes: it takes the longest
# start of the row's input within a budget of that product (all of it with the 20 pairs,
# about 1.1 MB with 2,000 texts, 110 KB with 20,000), and its output is compared with as many
# lines of texweave's. The table shows the medians of wall and user + system CPU time, the
# ratios of texweave to rg and to cat, peak memory, and what texweave changed and rg counted.
# ripgrep, where missing, is installed from Debian for this benchmark (nothing else needs it).
#   [TEXWEAVE_BASELINE=/path/to/texweave] bench/texweave/peers.sh [--seed SEED] [--quick] [ROUNDS]
# SEED (1 to 2147483646) draws the identifiers and the letters; without it one is drawn, and
# printed so that the same texts can be drawn again. ROUNDS is 7 unless given, 3 with --quick.
# shellcheck source=bench/common.sh
. "$(dirname "$0")/../common.sh"
here="$root/bench/texweave"
usage="usage: bench/texweave/peers.sh [--seed SEED] [--quick] [ROUNDS]"
rounds=7
seed=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed="${2:?$usage}" && shift 2 ;;
    --quick) rounds=3 && shift ;;
    [1-9]*) rounds="$1" && shift ;;
    *) echo "$usage" >&2 && exit 2 ;;
  esac
done
[ -n "$seed" ] || seed=$(($(od -An -N4 -tu4 /dev/urandom) % 2147483646 + 1))

# sed's share of the checks: input bytes times s commands (about 30 s of sed here).
sed_budget=2200000000
sed_seconds=300

bench_need rg ripgrep
bench_texweave

echo "seed $seed (--seed $seed draws the same texts again); $rounds rounds"
echo "$(rg --version | head -1), $(grep --version | head -1)"
echo "building the corpus ..."
bench_header_corpus corpus.txt
bench_head_bytes corpus.txt 30000000 slice.txt
printf 'corpus: %s bytes, %s lines; its first 30 MB: %s bytes\n' \
  "$(wc -c < corpus.txt)" "$(wc -l < corpus.txt)" "$(wc -c < slice.txt)"

# Each row: its label, input, and grep's flag ("" for no grep), with the changes as a
# texweave changes file ROW.changes and as pairs of texts ROW.tsv.
rows=(pairs30 pairs ids2000 ids20000 at20000 letters20000)
declare -A label input flag
label=([pairs30]="20 pairs, 30 MB" [pairs]="20 pairs, whole corpus" [ids2000]="2,000 identifiers"
  [ids20000]="20,000 identifiers" [at20000]="20,000 + @ (finding)"
  [letters20000]="20,000 + 2 letters (finding)")
input=([pairs30]=slice.txt [pairs]=corpus.txt [ids2000]=corpus.txt [ids20000]=corpus.txt
  [at20000]=corpus.txt [letters20000]=corpus.txt)
flag=([pairs30]="" [pairs]="" [ids2000]=-o [ids20000]=-o [at20000]=-c [letters20000]=-c)

echo "drawing the texts ..."
for row in pairs30 pairs; do
  cp "$here/pairs.tsv" "$row.tsv"
  awk -v as=changes -f "$here/pairs_as.awk" "$row.tsv" > "$row.changes"
done
"$here/identifiers.sh" corpus.txt 2000 "$seed" > ids2000.changes
"$here/identifiers.sh" corpus.txt 20000 "$seed" > ids20000.changes
"$here/identifiers.sh" corpus.txt 20000 "$seed" @ > at20000.changes
"$here/identifiers.sh" corpus.txt 20000 "$seed" '??' > letters20000.changes
for row in ids2000 ids20000 at20000 letters20000; do
  sed 's|^\$DefineTextChange /\(.*\)/ /\(.*\)/$|\1\t\2|' "$row.changes" > "$row.tsv"
done
for row in "${rows[@]}"; do
  awk -v as=texts -f "$here/pairs_as.awk" "$row.tsv" > "$row.texts"
  awk -v as=sed -f "$here/pairs_as.awk" "$row.tsv" > "$row.sed"
done

# The checks, and what texweave changed.
declare -A changed
for row in "${rows[@]}"; do
  in="${input[$row]}"
  "$texweave" "$row.changes" "$in" "out-$row.txt" 2> "log-$row.txt" > /dev/null
  changed[$row]="$(sed -n 's/^\([0-9,]*\) changes made to .*/\1/p' "log-$row.txt")"
  checks=""
  if [ -n "$baseline" ]; then
    "$baseline" "$row.changes" "$in" "out-b-$row.txt" > /dev/null 2>&1
    cmp "out-$row.txt" "out-b-$row.txt"
    checks="the baseline's output: identical; "
  fi
  most=$((sed_budget / $(wc -l < "$row.sed")))
  if [ "$most" -ge "$(wc -c < "$in")" ]; then
    cp "$in" sed-in.txt
  else
    bench_head_bytes "$in" "$most" sed-in.txt
  fi
  lines="$(wc -l < sed-in.txt)"
  if timeout "$sed_seconds" sed -f "$row.sed" sed-in.txt > sed-out.txt; then
    head -n "$lines" "out-$row.txt" | cmp sed-out.txt -
    checks+="sed -f on its first $lines lines ($(wc -c < sed-in.txt) bytes): identical"
  else
    checks+="sed -f on its first $lines lines: not checked, sed did not end within $sed_seconds s"
  fi
  printf '%-30s %s\n' "${label[$row]}:" "$checks"
done

# The rounds: every row's commands, then cat on the two inputs.
args=()
for row in "${rows[@]}"; do
  in="${input[$row]}"
  args+=("tw-$row" "'$texweave' $row.changes $in out-$row.txt")
  [ -z "$baseline" ] || args+=("b-$row" "'$baseline' $row.changes $in out-b-$row.txt")
  args+=("rg-$row" "rg -F -f $row.texts --count-matches $in > rg-$row.txt")
  [ -z "${flag[$row]}" ] || args+=("grep-$row" "grep -F ${flag[$row]} -f $row.texts $in > grep-$row.txt")
done
args+=(cat-slice.txt "cat slice.txt > out-cat.txt" cat-corpus.txt "cat corpus.txt > out-cat.txt")
echo "timing ..."
bench_cpu_rounds "$rounds" 1 "${args[@]}"

# The median nanoseconds of KIND (wall or cpu) of command NAME, "-" where it did not run;
# nanoseconds as seconds; A / B.
median() { if [ -f "$work/cpu.$2" ]; then "bench_median_${1}_ns" "$2"; else echo "-"; fi; }
seconds() { if [ "$1" = "-" ]; then echo "-"; else bench_ratio "$1" 1000000000 3; fi; }
ratio() { if [ "$2" = "-" ]; then echo "-"; else bench_ratio "$1" "$2"; fi; }

# One table of medians: wall (KIND wall) or user + system (KIND cpu) seconds.
table() {
  local kind="$1" row tw rg cat base
  printf '%-30s %9s %9s %9s %9s %8s %8s' row texweave rg "grep -F" cat "tw / rg" "tw / cat"
  [ -z "$baseline" ] || printf ' %9s %8s' baseline "tw / b"
  echo
  for row in "${rows[@]}"; do
    tw="$(median "$kind" "tw-$row")"
    rg="$(median "$kind" "rg-$row")"
    cat="$(median "$kind" "cat-${input[$row]}")"
    printf '%-30s %9s %9s %9s %9s %8s %8s' "${label[$row]}" "$(seconds "$tw")" "$(seconds "$rg")" \
      "$(seconds "$(median "$kind" "grep-$row")")" "$(seconds "$cat")" "$(ratio "$tw" "$rg")" \
      "$(ratio "$tw" "$cat")"
    if [ -n "$baseline" ]; then
      base="$(median "$kind" "b-$row")"
      printf ' %9s %8s' "$(seconds "$base")" "$(ratio "$tw" "$base")"
    fi
    echo
  done
}

declare -A cmdline
for ((i = 0; i < ${#args[@]}; i += 2)); do cmdline[${args[$i]}]="${args[$((i + 1))]}"; done
peak() { if [ -n "${cmdline[$1-$2]:-}" ]; then bench_peak_kib "${cmdline[$1-$2]}"; else echo "-"; fi; }

echo
echo "wall seconds, medians of $rounds interleaved rounds (cat: \`cat FILE > out\` on the row's input)"
table wall
echo
echo "user + system CPU seconds, medians of the same rounds"
table cpu
echo
echo "peak KiB, and what texweave changed and rg counted"
printf '%-30s %9s %9s %9s %9s' row texweave rg "grep -F" cat
[ -z "$baseline" ] || printf ' %9s' baseline
printf ' %12s %12s\n' changed counted
for row in "${rows[@]}"; do
  printf '%-30s %9s %9s %9s %9s' "${label[$row]}" "$(peak tw "$row")" "$(peak rg "$row")" \
    "$(peak grep "$row")" "$(peak cat "${input[$row]}")"
  [ -z "$baseline" ] || printf ' %9s' "$(peak b "$row")"
  printf ' %12s %12s\n' "${changed[$row]}" "$(cat "rg-$row.txt")"
done
echo "grep -F: -o with the identifiers, -c where it only finds, not run with the pairs"
echo "targets: texweave / rg at most 1.00 by wall and by CPU time with 2,000 and 20,000"
echo "identifiers and where it only finds; with the 20 pairs texweave / cat at most 2.5"

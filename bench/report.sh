#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the benchmarks that hold the tools against their peers and writes the figures as one
# page, docs/benchmarks.md, with the date, the commit, the processor and its core count, and a
# plot, docs/benchmarks.png:
#  - texweave's time against the number of changes (20 to 20,000 identifiers renamed
#    `id -> x_id`, drawn by identifiers.sh) on the corpus of C headers, side by side with
#    `sed -f` and `perl -p` doing the same changes one after the other (their output compared
#    with texweave's byte for byte), GNU `grep -F` finding the lines that hold any of the
#    identifiers, and ripgrep replacing them all in one pass (`-r 'x_$0'`); log scales, the
#    medians of interleaved rounds. A run past 60 s is stopped and drawn as "did not finish",
#    and so are that tool's runs with more changes, which are not started;
#  - bench/texweave/scaling.sh, bench/texweave/peers.sh where it exists, bench/twyn/run.sh
#    (twyn against tee) and bench/startup/run.sh (start-up against sed and a C program), their
#    output as they print it.
# The whole report takes well under 20 minutes; --quick makes the same page and plot from a
# 5 MB slice of the corpus (and 5 MB through twyn, fewer rounds) in about a minute. gnuplot
# (gnuplot-nox) and ripgrep are installed with apt-get where they are missing.
#   bench/report.sh [--quick]
set -euo pipefail
quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: bench/report.sh [--quick]" >&2; exit 2 ;;
esac

# The benchmark-only tools of the report.
missing=()
command -v gnuplot >/dev/null || missing+=(gnuplot-nox)
command -v rg >/dev/null || missing+=(ripgrep)
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo=(sudo)
  else
    echo "report: ${missing[*]} missing; install with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "report: installing ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -q >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# shellcheck source=bench/common.sh
. "$(dirname "$0")/common.sh"
started="$(bench_now_ns)"
# The tree that is measured: the commit, and whether the sources differ from it.
commit="not a git checkout"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  commit="$(git -C "$root" log -1 --format='%h of %cs')"
  if [ -n "$(git -C "$root" status --porcelain -- . ':!docs/benchmarks.md' ':!docs/benchmarks.png')" ]; then
    commit+=", with changes not yet committed"
  fi
fi
limit_s=60
counts=(20 200 2000 20000)
tools=(texweave sed perl grep rg)
if ((quick)); then
  export BENCH_CORPUS_BYTES=5000000
  plot_rounds=1 scaling_rounds=3 startup_rounds=3 twyn_mb=5 twyn_runs=3
else
  plot_rounds=3 scaling_rounds=5 startup_rounds=7 twyn_mb=1024 twyn_runs=7
fi

bench_build texweave twyn digestor quotidia
bench_workdir
cd "$work"

echo "report: the corpus and the changes ..." >&2
bench_header_corpus corpus.txt
corpus_mb="$(awk -v b="$(wc -c <corpus.txt)" 'BEGIN { printf "%.1f", b / 1e6 }')"
for n in "${counts[@]}"; do
  "$root/bench/texweave/identifiers.sh" corpus.txt "$n" >"ids$n.txt"
  sed 's|^$DefineTextChange /\([^/]*\)/.*|\1|' "ids$n.txt" >"texts$n.txt"
  awk '{ printf "s/%s/x_%s/g\n", $0, $0 }' "texts$n.txt" >"sed$n.sed"
  awk '{ printf "s/%s/x_%s/g;\n", $0, $0 }' "texts$n.txt" >"perl$n.pl"
done

# command TOOL N: the shell text of one run.
command_of() {
  case "$1" in
    texweave) echo "'$bin/texweave' ids$2.txt corpus.txt out.texweave.$2 >/dev/null 2>&1" ;;
    sed) echo "sed -f sed$2.sed corpus.txt >out.sed.$2" ;;
    perl) echo "perl -p perl$2.pl corpus.txt >out.perl.$2" ;;
    grep) echo "grep -F -f texts$2.txt corpus.txt >out.grep.$2" ;;
    rg) echo "rg --no-config -N --no-filename --passthru -F -f texts$2.txt -r 'x_\$0' corpus.txt >out.rg.$2" ;;
  esac
}

# Interleaved rounds: in each, every tool runs once for every count in turn. A run stopped at
# the limit marks the tool as not finishing from that count on. A quick report does not start
# a run that the tool's time with the count before shows would pass the limit (the time grows
# at least in proportion to the count for the tools that pass it): it marks it so at once.
declare -A first_dnf stopped rg_same last_ns last_n
for ((r = 0; r < plot_rounds; r++)); do
  echo "report: round $((r + 1)) of $plot_rounds, time against the number of changes ..." >&2
  for n in "${counts[@]}"; do
    for tool in "${tools[@]}"; do
      [ -z "${first_dnf[$tool]:-}" ] || continue
      if ((quick)) && [ -n "${last_ns[$tool]:-}" ] &&
         ((last_ns[$tool] * n / last_n[$tool] > limit_s * 1000000000)); then
        first_dnf[$tool]="$n"
        continue
      fi
      start="$(bench_now_ns)"
      status=0
      timeout "$limit_s" bash -c "$(command_of "$tool" "$n")" || status=$?
      end="$(bench_now_ns)"
      if ((status == 124)); then
        first_dnf[$tool]="$n" stopped[$tool]="$n"
        continue
      fi
      # grep ends with 1 when no line matches; any other failure ends the report.
      if ((status != 0)) && ! { [ "$tool" = grep ] && ((status == 1)); }; then
        echo "report: $tool failed with $n changes (exit code $status)" >&2
        exit 1
      fi
      echo $((end - start)) >>"plot.$tool.$n"
      last_ns[$tool]=$((end - start)) last_n[$tool]="$n"
      if ((r == 0)); then
        case "$tool" in
          sed | perl) cmp "out.texweave.$n" "out.$tool.$n" ;;
          rg) cmp -s "out.texweave.$n" "out.rg.$n" && rg_same[$n]=yes || rg_same[$n]=no ;;
        esac
      fi
      [ "$tool" = texweave ] || rm -f "out.$tool.$n"  # texweave's is what the others match
    done
  done
done

# seconds TOOL N: the median in seconds, "did not finish" for the run that was stopped, or
# "not started" for the runs after it (and a quick report's runs that would pass the limit).
seconds() {
  local dnf="${first_dnf[$1]:-}"
  if [ -n "$dnf" ] && [ "${stopped[$1]:-}" = "$2" ]; then
    echo "did not finish"
  elif [ -n "$dnf" ] && (($2 >= dnf)); then
    echo "not started"
  else
    bench_median <"plot.$1.$2" | awk '{ printf "%.3f", $1 / 1e9 }'
  fi
}

# The plot: one column of times and one of "did not finish" marks (at the limit) per tool; a
# run that was not started has neither.
{
  printf '# changes'
  for tool in "${tools[@]}"; do printf ' %s dnf' "$tool"; done
  printf '\n'
  for n in "${counts[@]}"; do
    printf '%s' "$n"
    for tool in "${tools[@]}"; do
      s="$(seconds "$tool" "$n")"
      case "$s" in
        "did not finish") printf ' NaN %s' "$limit_s" ;;
        "not started") printf ' NaN NaN' ;;
        *) printf ' %s NaN' "$s" ;;
      esac
    done
    printf '\n'
  done
} >plot.dat
label_of() {
  case "$1" in
    texweave) echo "texweave" ;;
    sed) echo "sed -f (the same changes)" ;;
    perl) echo "perl -p (the same changes)" ;;
    grep) echo "GNU grep -F (finding only)" ;;
    rg) echo "ripgrep -F -r (one pass)" ;;
  esac
}
rounds_text="medians of $plot_rounds interleaved rounds"
((plot_rounds > 1)) || rounds_text="one round"
colours=("#c0392b" "#2471a3" "#7d3c98" "#239b56" "#d68910")
{
  cat <<GNUPLOT
set terminal pngcairo size 960,640 font ",11" noenhanced
set output "$work/benchmarks.png"
set title "Wall time against the number of changes, on $corpus_mb MB of C headers ($rounds_text)"
set logscale xy
set xrange [14:28000]
set yrange [*:$((limit_s * 3))]
set xtics ("20" 20, "200" 200, "2,000" 2000, "20,000" 20000)
set format y "%g"
set xlabel "changes (identifiers renamed id -> x_id)"
set ylabel "seconds"
set grid
set key below maxrows 2 width 2
set arrow from 14,$limit_s to 28000,$limit_s nohead dashtype 2 linecolor rgb "#808080"
set label "$limit_s s: a run is stopped here" at 16,$((limit_s * 13 / 10)) textcolor rgb "#606060"
GNUPLOT
  printf 'plot '
  for i in "${!tools[@]}"; do
    col=$((2 + 2 * i))
    printf '"%s" using 1:%d with linespoints linewidth 2 pointtype 7 linecolor rgb "%s" title "%s", \\\n' \
      "$work/plot.dat" "$col" "${colours[$i]}" "$(label_of "${tools[$i]}")"
    # The marks of tools that stop at the same count stand a little apart.
    printf '  "" using ($1*%s):%d with points pointtype 2 pointsize 2.5 linewidth 2 linecolor rgb "%s" notitle, \\\n' \
      "$(awk -v i="$i" 'BEGIN { printf "%.2f", 1 + 0.12 * (i - 2) }')" "$((col + 1))" "${colours[$i]}"
  done
  printf '  NaN with points pointtype 2 pointsize 2.5 linewidth 2 linecolor rgb "#000000" title "did not finish (stopped at %s s)"\n' "$limit_s"
} >plot.gp
gnuplot plot.gp

# The other benchmarks, as they print their figures.
echo "report: bench/texweave/scaling.sh ..." >&2
bash "$root/bench/texweave/scaling.sh" "$scaling_rounds" >scaling.txt 2>&1
peers=""
if [ -f "$root/bench/texweave/peers.sh" ]; then
  echo "report: bench/texweave/peers.sh ..." >&2
  peers_args=()
  ((quick)) && peers_args=(--quick)
  bash "$root/bench/texweave/peers.sh" "${peers_args[@]}" >peers.txt 2>&1
  peers=peers.txt
fi
echo "report: bench/twyn/run.sh ..." >&2
SIZE_MB="$twyn_mb" RUNS="$twyn_runs" bash "$root/bench/twyn/run.sh" >twyn.txt 2>&1
echo "report: bench/startup/run.sh ..." >&2
bash "$root/bench/startup/run.sh" "$startup_rounds" >startup.txt 2>&1

# as_markdown FILE: a script's output, its Markdown tables as they are and every other run of
# lines as a text block.
as_markdown() {
  awk '
    function close_text() { if (text) { print "```"; text = 0 } }
    /^\|/ { close_text(); if (!table && NR > 1) print ""; table = 1; print; next }
    /^$/ { if (table) { table = 0; print ""; next } if (text) held++; next }
    {
      if (table) { table = 0; print "" }
      if (!text) { print "```text"; text = 1; held = 0 }
      for (; held > 0; held--) print ""
      print
    }
    END { close_text() }' "$1"
}

processor="$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
minutes="$(awk -v ns="$(($(bench_now_ns) - started))" 'BEGIN { printf "%.1f", ns / 6e10 }')"
quick_note=""
((quick)) && quick_note="
In a quick report a run that the tool's time with the count before shows would pass $limit_s s
is not started either."
kind="the whole report"
((quick)) && kind="a quick report (\`--quick\`: a 5 MB slice of the corpus, 5 MB through twyn, fewer rounds)"

{
  cat <<EOF
# Benchmarks

Made by \`bench/report.sh\`; whoever changes a figure makes this page again (see
[contributing](contributing.md#benchmarks)). The machine may be shared: the figures that count
are the ratios of commands measured side by side in one run.

- date: $(date -u '+%Y-%m-%d %H:%M UTC')
- commit: $commit
- machine: ${processor:-an unknown processor}, $(nproc) cores
- run: $kind, $minutes minutes

## texweave against the number of changes

![wall time against the number of changes, log scales](benchmarks.png)

$corpus_mb MB of C headers (every header under /usr/include, trailing white space stripped,
lines of 1000 or more characters left out); 20 to 20,000 identifiers drawn by
\`bench/texweave/identifiers.sh\` and renamed \`id -> x_id\`. Wall seconds, $rounds_text;
a run past $limit_s s is stopped ("did not finish"), and the same tool is then not started
with more changes ("not started"); the plot marks the run that was stopped at $limit_s s.$quick_note \`sed -f\` and \`perl -p\` make the same
changes one after the other, as texweave does, and their output is the same as texweave's,
byte for byte. GNU \`grep -F\` only finds the lines that hold any of the identifiers and writes
those. ripgrep replaces all of them in one pass (\`rg -F -f TEXTS --passthru -r 'x_\$0'\`),
which differs from changes one after the other where one identifier holds another.

EOF
  printf '| changes |'
  for tool in "${tools[@]}"; do printf ' %s |' "$(label_of "$tool")"; done
  printf ' ripgrep output as texweave'"'"'s |\n|---:|'
  for _ in "${tools[@]}"; do printf -- '---:|'; done
  printf ':---:|\n'
  for n in "${counts[@]}"; do
    printf '| %s |' "$n"
    for tool in "${tools[@]}"; do printf ' %s |' "$(seconds "$tool" "$n")"; done
    printf ' %s |\n' "${rg_same[$n]:-n/a}"
  done
  printf '\n## texweave with many changes (bench/texweave/scaling.sh)\n\n'
  as_markdown scaling.txt
  if [ -n "$peers" ]; then
    printf '\n## texweave against its peers (bench/texweave/peers.sh)\n\n'
    as_markdown "$peers"
  fi
  printf '\n## twyn against tee (bench/twyn/run.sh)\n\n'
  as_markdown twyn.txt
  printf '\n## Start-up (bench/startup/run.sh)\n\n'
  as_markdown startup.txt
} >benchmarks.md

mv benchmarks.md "$root/docs/benchmarks.md"
mv benchmarks.png "$root/docs/benchmarks.png"
echo "report: docs/benchmarks.md and docs/benchmarks.png made in $minutes minutes" >&2

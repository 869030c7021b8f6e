# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034  # its variables serve the scripts that source it
# Shared prologue of the benchmark scripts; source it, do not run it:
#   . "$(dirname "$0")/../common.sh"
# It sets `root` (the source tree) and `bin` (the bench build's programs) and offers:
#   bench_build TARGET...        configure the `bench` preset and build TARGETs (at most -j6);
#                                with BENCH_HARDENED=1 in the environment, the same release
#                                build with the flags of the Debian package (dpkg-buildflags,
#                                hardening=+all) in build-bench-hardened
#   bench_cc OUTPUT SOURCE       compile the C program SOURCE as the programs are built:
#                                cc -O2, or with BENCH_HARDENED=1 the package's flags
#   bench_workdir                make a scratch directory `work`, removed when the script ends
#   bench_texweave               the prologue of texweave's benchmarks: build texweave, set
#                                `texweave` to it and `baseline` to TEXWEAVE_BASELINE (another
#                                texweave binary, an earlier build kept aside; its full path,
#                                or empty), make the scratch directory and go into it
#   bench_now_ns                 the wall clock in nanoseconds
#   bench_time_ns REPEAT CMD     wall nanoseconds of REPEAT runs of the shell text CMD
#   bench_rounds ROUNDS REPEAT NAME CMD [NAME CMD]...
#                                ROUNDS interleaved rounds: in each, every CMD runs REPEAT
#                                times in turn, so drift of the machine hits all alike; the
#                                nanoseconds of each round go to "$work/times.NAME"
#   bench_median_ns NAME         median nanoseconds of the rounds of NAME
#   bench_cpu_rounds ROUNDS REPEAT NAME CMD [NAME CMD]...
#                                the CPU cost of short runs: ROUNDS interleaved rounds, in
#                                each every CMD runs REPEAT times in turn, one after another;
#                                the CPU nanoseconds (user + system) of each round go to
#                                "$work/cpu.NAME", its minor page faults to
#                                "$work/faults.NAME", its wall nanoseconds to "$work/wall.NAME".
#                                Here CMD is no shell text but the words of one command
#                                (split as the shell splits them, no expansions), optionally
#                                ending with "< FILE" and/or "> FILE"; standard input is
#                                otherwise /dev/null, standard output and standard error go
#                                to /dev/null
#   bench_median_cpu_ns NAME     median CPU nanoseconds of the rounds of NAME
#   bench_median_wall_ns NAME    median wall nanoseconds of the CPU rounds of NAME
#   bench_median_faults NAME     median minor page faults of the rounds of NAME
#   bench_median                 median of the numbers on standard input
#   bench_ratio A B [DIGITS]     A / B, printed with DIGITS decimals (default 2)
#   bench_header_corpus FILE     every C header under /usr/include into FILE, in a fixed
#                                order, trailing white space stripped, lines of 1000 or more
#                                characters left out (texweave's benchmarks share it); with
#                                BENCH_CORPUS_BYTES=N in the environment only its first N
#                                bytes at most, cut at a line end (a quick run's slice)
#   bench_head_bytes FILE BYTES OUT
#                                the first lines of FILE into OUT, as many whole lines as
#                                BYTES bytes hold
#   bench_need COMMAND PACKAGE   install the Debian PACKAGE where COMMAND is missing (a tool
#                                that a benchmark compares with or measures by; as root, or
#                                through sudo)
#   bench_peak_kib CMD           peak resident memory in KiB of the shell text CMD, from
#                                /usr/bin/time -v where it is present, else "n/a"
# CMD texts run through `eval` in the current shell (no extra shell per run) with standard
# output and standard error thrown away; a command that fails does not end the benchmark.
# The wall clock of bench_rounds counts the shell's fork of itself for every run; the CPU
# timer and its wall clock count the runs alone. It reads the resource usage of the waited
# children (getrusage(RUSAGE_CHILDREN), before and after each round) in a Python process that
# starts every run with posix_spawn: the C library starts the child on the parent's memory
# until it executes the program (vfork-like), so no copy of the parent's pages, and no fault
# on one, is charged to the child, and the parent's own cost is never part of the children's
# usage. The program's path is looked up once, beforehand, so that no search along PATH runs
# in the child. Python needs no compiler at bench time and is there for the tests anyway; a C
# runner would measure the same numbers. User plus system time is exact (the kernel scales
# both to the task's precise run time); either alone is sampled at the timer tick.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
[ "${BENCH_HARDENED:-0}" = 1 ] && build="$root/build-bench-hardened"
bin="$build/bin"
export LC_ALL=C

bench_build() {
  if [ "${BENCH_HARDENED:-0}" = 1 ]; then
    (
      eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
      cmake --preset bench -S "$root" -B "$build" >/dev/null
    )
  else
    cmake --preset bench -S "$root" >/dev/null
  fi
  cmake --build "$build" --target "$@" -j6 >/dev/null
}

bench_cc() {
  if [ "${BENCH_HARDENED:-0}" = 1 ]; then
    (
      eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
      # shellcheck disable=SC2086  # the flags are lists of words
      cc $CPPFLAGS $CFLAGS $LDFLAGS -o "$1" "$2"
    )
  else
    cc -O2 -o "$1" "$2"
  fi
}

bench_header_corpus() {
  find /usr/include -name '*.h' -type f -print0 | sort -z | xargs -0 cat |
    sed 's/[ \t\r]*$//' | awk -v most="${BENCH_CORPUS_BYTES:-0}" '
      length($0) < 1000 && !full {
        size += length($0) + 1
        if (most > 0 && size > most) full = 1  # reads on: an early end would break the pipe
        else print
      }' >"$1"
}

bench_head_bytes() {
  awk -v most="$2" '{ n += length($0) + 1; if (n > most) exit; print }' "$1" >"$3"
}

bench_need() {
  command -v "$1" >/dev/null && return 0
  local sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  echo "installing $2 (for the benchmark only) ..."
  $sudo apt-get update -q >/dev/null
  $sudo apt-get install -y -q --no-install-recommends "$2" >/dev/null
}

bench_workdir() {
  work="$(mktemp -d)"
  # shellcheck disable=SC2064  # the directory's name is fixed now, on purpose
  trap "rm -rf '$work'" EXIT
}

bench_texweave() {
  bench_build texweave
  texweave="$bin/texweave"
  baseline="${TEXWEAVE_BASELINE:-}"
  [ -z "$baseline" ] || baseline="$(readlink -f "$baseline")"
  bench_workdir
  cd "$work"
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

bench_cpu_rounds() {
  python3 - "$work" "$@" <<'PYTHON'
import os, resource, shlex, shutil, sys, time

work, rounds, repeat, pairs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
if len(pairs) % 2 or not pairs:
    sys.exit("bench_cpu_rounds: NAME CMD pairs expected")

def parse(text):
    words, stdin, stdout = shlex.split(text), os.devnull, os.devnull
    while len(words) >= 3 and words[-2] in ("<", ">"):
        if words[-2] == "<":
            stdin = words[-1]
        else:
            stdout = words[-1]
        words = words[:-2]
    path = shutil.which(words[0]) if "/" not in words[0] else words[0]
    if path is None:
        sys.exit(f"bench_cpu_rounds: {words[0]} not found")
    actions = [(os.POSIX_SPAWN_OPEN, 0, stdin, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    return path, words, actions

commands = [(pairs[i], *parse(pairs[i + 1])) for i in range(0, len(pairs), 2)]
files = {name: tuple(open(f"{work}/{kind}.{name}", "w") for kind in ("cpu", "faults", "wall"))
         for name, *_ in commands}
env = dict(os.environ)
for _ in range(rounds):
    for name, path, argv, actions in commands:
        before, start = resource.getrusage(resource.RUSAGE_CHILDREN), time.monotonic_ns()
        for _ in range(repeat):
            os.waitpid(os.posix_spawn(path, argv, env, file_actions=actions), 0)
        end, after = time.monotonic_ns(), resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
        print(round(cpu * 1e9), file=files[name][0])
        print(after.ru_minflt - before.ru_minflt, file=files[name][1])
        print(end - start, file=files[name][2])
PYTHON
}

bench_median_cpu_ns() { bench_median <"$work/cpu.$1"; }

bench_median_faults() { bench_median <"$work/faults.$1"; }

bench_median_wall_ns() { bench_median <"$work/wall.$1"; }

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

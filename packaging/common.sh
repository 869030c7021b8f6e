# SPDX-License-Identifier: MIT
# Checks shared by the install and Debian package checks; sourced, not run.
# The caller sets `work` (a scratch directory of its own).
consumer="$(cd "$(dirname "${BASH_SOURCE[0]}")/../examples/consumer" && pwd)"

fail() { echo "${0##*/}: $*" >&2; exit 1; }

# check_programs BIN: runs each installed program once the way that needs no input: without
# arguments, which every one of them refuses with its own exit code.
check_programs() {
  local bin="$1" entry expected program code
  for entry in texweave:255 twyn:255 digestor:255 quotidia:169; do
    program="${entry%%:*}"
    expected="${entry##*:}"
    [ -x "$bin/$program" ] || fail "$bin/$program is missing"
    code=0
    "$bin/$program" </dev/null >/dev/null 2>&1 || code=$?
    [ "$code" = "$expected" ] || fail "$bin/$program exited with $code, expected $expected"
    echo "ran $bin/$program: exit $code"
  done
}

# check_consumer PREFIX LIBDIR NAME: builds the C consumer against the KITLIB installed under
# PREFIX (library in PREFIX/LIBDIR) with find_package and with pkg-config, and runs it.
check_consumer() {
  local prefix="$1" libdir="$2" name="$3" pcdir="$1/$2/pkgconfig"
  [ -e "$(PKG_CONFIG_PATH="$pcdir" pkg-config --variable=includedir kitlib)/kitlib.h" ] \
    || fail "kitlib.pc under $pcdir names an include folder without kitlib.h"
  [ -e "$(PKG_CONFIG_PATH="$pcdir" pkg-config --variable=libdir kitlib)/libkitlib.so" ] \
    || fail "kitlib.pc under $pcdir names a library folder without libkitlib.so"
  cmake -S "$consumer" -B "$work/$name-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_BUILD_RPATH="$prefix/$libdir" >/dev/null
  cmake --build "$work/$name-cmake" >/dev/null
  "$work/$name-cmake/consumer" | diff -u "$consumer/expected.txt" - \
    || fail "consumer built with find_package against $prefix"
  mkdir -p "$work/$name-make"
  cp "$consumer/consumer.c" "$consumer/Makefile" "$work/$name-make/"
  PKG_CONFIG_PATH="$pcdir" make -s -C "$work/$name-make" >/dev/null
  "$work/$name-make/consumer" | diff -u "$consumer/expected.txt" - \
    || fail "consumer built with pkg-config against $prefix"
  echo "consumer built and ran against $prefix (find_package, pkg-config)"
}

# check_runpaths TREE EXPECTED [-may DIR]... [-skip DIR]...: every ELF file under TREE that
# loads libkitlib.so.1 carries the one RUNPATH EXPECTED and no RPATH (neither where EXPECTED
# is empty); every other one carries neither, but for those in a folder DIR given with -may
# (paths under TREE: test binaries that link the library without loading it), which may carry
# EXPECTED alone; the folders given with -skip are left out. An empty entry would search the
# current directory, a relative one a folder below it: none is ever allowed.
check_runpaths() {
  local tree="$1" expected="$2" file name dynamic paths may dir count=0
  shift 2
  local -a prune=() allowed=()
  while (($#)); do
    case "$1" in
      -may) allowed+=("$2") ;;
      -skip) prune+=(-path "$tree/$2" -prune -o) ;;
      *) fail "check_runpaths: unknown option $1" ;;
    esac
    shift 2
  done
  while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    name="${file#"$tree/"}"
    dynamic="$(readelf -d "$file" 2>/dev/null)" || fail "readelf cannot read $name"
    paths="$(sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]$/\1 \2/p' <<<"$dynamic")"
    may=""
    for dir in "${allowed[@]}"; do [[ "$name" == "$dir"/* ]] && may=yes; done
    if grep -q 'Shared library: \[libkitlib\.so\.1\]' <<<"$dynamic" && [ -n "$expected" ]; then
      [ "$paths" = "RUNPATH $expected" ] \
        || fail "$name carries ${paths:-no RUNPATH}, not RUNPATH $expected"
    elif [ -n "$may" ] && [ -n "$expected" ]; then
      [ -z "$paths" ] || [ "$paths" = "RUNPATH $expected" ] \
        || fail "$name carries $paths, expected none or RUNPATH $expected"
    else
      [ -z "$paths" ] || fail "$name carries $paths, expected none"
    fi
    count=$((count + 1))
  done < <(find "$tree" "${prune[@]}" -type f -print0)
  ((count > 0)) || fail "no ELF file under $tree"
  echo "RUNPATH checked: $count ELF files under $tree (${expected:-none})"
}

# check_planted BIN: runs the programs of BIN from a directory that holds files named like
# every library they load, none of them a library: a search of the current directory would
# load one and fail at start.
check_planted() {
  local bin="$1" planted="$work/planted" lib
  mkdir -p "$planted"
  for lib in libkitlib.so.1 libstdc++.so.6 libm.so.6 libgcc_s.so.1 libc.so.6; do
    echo "not a library" >"$planted/$lib"
  done
  (cd "$planted" && check_programs "$bin")
}

# installed_runpath BUILD_DIR: the RUNPATH that an install of BUILD_DIR gives the programs
# that load libkitlib.so.1: $ORIGIN/../<libdir>, the libdir itself where it is absolute, and
# nothing for a build with CMAKE_SKIP_INSTALL_RPATH.
installed_runpath() {
  local cache="$1/CMakeCache.txt" libdir skip
  libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$cache")"
  skip="$(sed -n 's/^CMAKE_SKIP_INSTALL_RPATH:[A-Z]*=//p' "$cache")"
  case "$skip" in ON | on | TRUE | true | 1 | YES | yes | Y | y) return 0 ;; esac
  case "$libdir" in
    /*) echo "$libdir" ;;
    *) echo "\$ORIGIN/../$libdir" ;;
  esac
}

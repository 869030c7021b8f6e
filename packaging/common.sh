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

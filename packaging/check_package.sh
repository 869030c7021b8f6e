#!/usr/bin/env bash
# Installs the build to a scratch prefix and builds the Debian package, then checks both as a
# user would: the programs run from where they were put, and a consumer project builds
# against KITLIB with pkg-config and with find_package.
#   check_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
consumer="$source/examples/consumer"

fail() { echo "check_package: $*" >&2; exit 1; }

# Runs each installed program once the way that needs no input: without arguments, which
# every one of them refuses with its own exit code.
check_programs() {
  local bin="$1" expected program code
  for entry in texweave:255 twyn:255 digestor:255 quotidia:169; do
    program="${entry%%:*}"
    expected="${entry##*:}"
    [ -x "$bin/$program" ] || continue
    code=0
    "$bin/$program" </dev/null >/dev/null 2>&1 || code=$?
    [ "$code" = "$expected" ] || fail "$bin/$program exited with $code, expected $expected"
    echo "ran $bin/$program: exit $code"
  done
}

# Builds the consumer against the tree at $1 both ways and runs it.
check_consumer() {
  local prefix="$1" name="$2"
  cmake -S "$consumer" -B "$work/$name-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_BUILD_RPATH="$prefix/lib" >/dev/null
  cmake --build "$work/$name-cmake" >/dev/null
  "$work/$name-cmake/consumer" | diff -u "$consumer/expected.txt" - \
    || fail "consumer built with find_package against $prefix"
  mkdir -p "$work/$name-make"
  cp "$consumer/consumer.c" "$consumer/Makefile" "$work/$name-make/"
  PKG_CONFIG_PATH="$prefix/lib/pkgconfig" make -s -C "$work/$name-make" >/dev/null
  "$work/$name-make/consumer" | diff -u "$consumer/expected.txt" - \
    || fail "consumer built with pkg-config against $prefix"
  echo "consumer built and ran against $prefix (find_package, pkg-config)"
}

# 1. cmake --install to a prefix of its own.
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in lib/libkitlib.so.1 lib/libkitlib.so include/kitlib.h lib/pkgconfig/kitlib.pc \
         lib/cmake/kitlib/kitlibConfig.cmake share/man/man3/kitlib.3; do
  [ -e "$prefix/$f" ] || fail "install is missing $f"
done
check_programs "$prefix/bin"
check_consumer "$prefix" installed

# 2. The Debian package, extracted.
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb="$(ls "$work"/deb/*.deb)"
info="$(dpkg-deb -I "$deb")"
grep -q '^ Package: kitsuite$' <<<"$info" || fail "package name"
grep -q "^ Version: $(sed -n 's/^Version: //p' "$prefix/lib/pkgconfig/kitlib.pc")\$" <<<"$info" \
  || fail "package version"
grep -q '^ Depends: .*libc6' <<<"$info" || fail "computed dependencies"
echo "$info" | grep -E '^ (Package|Version|Depends):'
dpkg-deb -x "$deb" "$work/root"
check_programs "$work/root/usr/bin"
check_consumer "$work/root/usr" extracted
echo "package checks passed"

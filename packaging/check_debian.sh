#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages from a copy of the source tree and checks them as a distribution
# and a user would, without installing anything on this machine:
#   1. dpkg-buildpackage in a scratch copy, with the test suite (dh_auto_test);
#   2. a second build of the same tree in another directory, without the tests (they do not
#      change the packages), gives byte-identical .deb files, debug symbols included;
#   3. lintian passes with --fail-on error,warning;
#   4. the packages hold what they should, the binaries are hardened and carry no RPATH, the
#      programs load no C++ runtime and kitsuite names the one built into them;
#   5. unpacked with dpkg-deb -x into a scratch root, each program runs, and the C consumer
#      builds against the unpacked tree with pkg-config and with find_package;
#   6. a prefix install of the package build (multiarch libdir) serves the consumer too.
#   check_debian.sh SOURCE_DIR
# Exits 77 (skipped) when the Debian packaging tools are not installed.
set -euo pipefail
source="$(cd "$1" && pwd)"
for tool in dpkg-buildpackage dh lintian dpkg-deb readelf pkg-config; do
  if ! command -v "$tool" >/dev/null; then
    echo "check_debian: $tool is not installed (apt-get install debhelper lintian pkgconf); skipped"
    exit 77
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$source/packaging/common.sh"

multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
version="$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)"
jobs="$(nproc)"
((jobs <= 8)) || jobs=8

# copy_source DIR: the source tree without build trees, version control and the leftovers of
# a package build made in place.
copy_source() {
  mkdir -p "$1"
  tar -C "$source" --anchored \
      --exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./obj-*' \
      --exclude=./debian/tmp --exclude=./debian/.debhelper --exclude=./debian/files \
      --exclude='./debian/*.substvars' --exclude='./debian/*debhelper*' \
      --exclude=./debian/kitsuite --exclude=./debian/libkitlib1 --exclude=./debian/libkitlib-dev \
      -cf - . | tar -C "$1" -xf -
}

# build_packages DIR OPTIONS UMASK [VARIABLE=VALUE...]: dpkg-buildpackage in DIR with that
# umask and environment; its log goes to DIR.log and is shown when the build fails. The build
# takes its dates from debian/changelog and none of the make variables of a make that may run
# this check.
build_packages() {
  local dir="$1" options="$2" mask="$3"
  shift 3
  copy_source "$dir"
  if ! (cd "$dir" && umask "$mask" && env -u SOURCE_DATE_EPOCH -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
          DEB_BUILD_OPTIONS="$options parallel=$jobs" "$@" \
          dpkg-buildpackage -us -uc -b >"$dir.log" 2>&1); then
    tail -n 100 "$dir.log" >&2
    fail "dpkg-buildpackage failed in $dir"
  fi
  grep -q 'tests passed' "$dir.log" || [[ "$options" == *nocheck* ]] \
    || fail "the package build in $dir ran no tests"
  echo "built the packages in $dir ($options)"
}

# 1 and 2: two builds in directories of different names and depths, the second also with
# another umask, time zone and locale.
first="$work/first/kitsuite"
second="$work/second/elsewhere/kitsuite-$version"
build_packages "$first" "" 0022
build_packages "$second" nocheck 0002 TZ=Etc/GMT-14 LC_ALL=C.UTF-8 LANG=C.UTF-8
debs=(libkitlib1 libkitlib1-dbgsym libkitlib-dev kitsuite kitsuite-dbgsym)
for package in "${debs[@]}"; do
  deb="${package}_${version}_${arch}.deb"
  [ -f "$(dirname "$first")/$deb" ] || fail "the build made no $deb"
  cmp "$(dirname "$first")/$deb" "$(dirname "$second")/$deb" \
    || fail "$deb differs between the builds in $first and $second"
  echo "reproducible: $deb $(sha256sum <"$(dirname "$first")/$deb" | cut -c1-16)"
done

# 3. lintian on the whole upload.
changes="$(dirname "$first")/kitsuite_${version}_${arch}.changes"
status=0
report="$(lintian --fail-on error,warning "$changes" 2>&1)" || status=$?
grep -v '^running with root privileges' <<<"$report" || true
((status == 0)) || fail "lintian reports errors or warnings"
echo "lintian passed"

# 4. Contents and fields of each package.
deb_of() { echo "$(dirname "$first")/${1}_${version}_${arch}.deb"; }
expect_files() {
  local package="$1" listing f
  shift
  listing="$(dpkg-deb -c "$(deb_of "$package")" | awk '{print $6}')"
  for f in "$@"; do
    grep -qx "\./$f" <<<"$listing" || fail "$package lacks /$f"
  done
}
lib="usr/lib/$multiarch"
expect_files libkitlib1 "$lib/libkitlib.so.1" "$lib/libkitlib.so.1.0.0"
expect_files libkitlib-dev usr/include/kitlib.h "$lib/libkitlib.so" "$lib/pkgconfig/kitlib.pc" \
  "$lib/cmake/kitlib/kitlibConfig.cmake" usr/share/man/man3/kitlib.3.gz
expect_files kitsuite usr/bin/texweave usr/bin/twyn usr/bin/digestor usr/bin/quotidia \
  usr/share/man/man1/texweave.1.gz usr/share/man/man1/twyn.1.gz \
  usr/share/man/man1/digestor.1.gz usr/share/man/man1/quotidia.1.gz
field() { dpkg-deb -f "$(deb_of "$1")" "$2"; }
[ "$(field libkitlib1 Multi-Arch)" = same ] || fail "libkitlib1 is not Multi-Arch: same"
[ "$(field libkitlib1 Section)" = libs ] || fail "libkitlib1 is not in section libs"
[[ "$(field kitsuite Depends)" == *"libkitlib1 (>= $version)"* ]] \
  || fail "kitsuite does not depend on libkitlib1 (>= $version): $(field kitsuite Depends)"
grep -qx 'activate-noawait ldconfig' <<<"$(dpkg-deb -I "$(deb_of libkitlib1)" triggers)" \
  || fail "libkitlib1 has no ldconfig trigger"
! grep -qE 'preinst|postinst|prerm|postrm' \
    <<<"$(dpkg-deb --ctrl-tarfile "$(deb_of libkitlib1)" | tar -tf -)" \
  || fail "libkitlib1 has a maintainer script"
! grep -qE 'libstdc\+\+|libgcc' <<<"$(field kitsuite Depends)" \
  || fail "kitsuite depends on the shared C++ runtime: $(field kitsuite Depends)"
echo "kitsuite Depends: $(field kitsuite Depends)"
# The programs carry the C++ runtime inside themselves; kitsuite names the source package of
# the compiler's libstdc++.a at the version installed here.
runtime="$(dpkg-query -S "$(realpath -e "$(g++ -print-file-name=libstdc++.a)")" | sed 's/: .*//')"
built_with="$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$runtime")"
[[ ", $(field kitsuite Static-Built-Using), " == *", $built_with, "* ]] \
  || fail "kitsuite's Static-Built-Using is '$(field kitsuite Static-Built-Using)', not $built_with"
echo "kitsuite Static-Built-Using: $(field kitsuite Static-Built-Using)"

# 5. The unpacked tree.
root="$work/root"
for package in libkitlib1 libkitlib-dev kitsuite; do
  dpkg-deb -x "$(deb_of "$package")" "$root"
done

# check_hardened FILE [pie]: full RELRO, stack protector, fortified calls, no RPATH/RUNPATH,
# and for a program a position-independent executable.
check_hardened() {
  local file="$1" dynamic symbols fortified
  dynamic="$(readelf -d "$file")"
  symbols="$(readelf --dyn-syms -W "$file")"
  fortified="$(awk '{ sub(/@.*/, "", $8); print $8 }' <<<"$symbols" \
               | grep -cE '^__[a-z0-9_]+_chk$' || true)"
  ! grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" || fail "$file has an RPATH or RUNPATH"
  grep -qE '\(FLAGS\).*BIND_NOW' <<<"$dynamic" || fail "$file is not linked with -z now"
  grep -q GNU_RELRO <<<"$(readelf -lW "$file")" || fail "$file has no RELRO segment"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$file is built without stack protector"
  ((fortified > 0)) || fail "$file calls no fortified function"
  if [ "${2:-}" = pie ]; then
    grep -qE '\(FLAGS_1\).*PIE' <<<"$dynamic" || fail "$file is not a PIE"
  fi
  echo "hardened: /${file#"$root/"}"
}
for program in texweave twyn digestor quotidia; do
  check_hardened "$root/usr/bin/$program" pie
  cmake -DLIBRARY="$root/usr/bin/$program" "-DALSO=^libkitlib\\.so\\.1$" \
        -P "$source/cmake/check_needed.cmake" || fail "/usr/bin/$program needs more than libc and KITLIB"
done
check_hardened "$root/$lib/libkitlib.so.1.0.0"
check_runpaths "$root" ""

# The programs need the library from the unpacked tree, which lies outside the system's path.
(export LD_LIBRARY_PATH="$root/$lib"; check_programs "$root/usr/bin")
check_consumer "$root/usr" "lib/$multiarch" unpacked
pc_version="$(PKG_CONFIG_PATH="$root/$lib/pkgconfig" pkg-config --modversion kitlib)"
[ "$pc_version" = "$version" ] \
  || fail "debian/changelog says $version, the suite's version is $pc_version"

# 6. The package build's tree installed into a prefix of its own: the multiarch libdir under
# another prefix (programs without RPATH, as the package build made them).
prefix="$work/prefix"
cmake --install "$first/obj-$multiarch" --prefix "$prefix" >/dev/null
check_runpaths "$prefix" ""
(export LD_LIBRARY_PATH="$prefix/lib/$multiarch"; check_programs "$prefix/bin")
check_consumer "$prefix" "lib/$multiarch" prefix
echo "Debian package checks passed"

#!/usr/bin/env bash
# Builds the Debian packages tfo and tfo-dev from the release build (the
# preset deb), checks their control fields and contents, the copyright file,
# the changelog and the compressed manual page, runs lintian on both (any
# error or warning fails), unpacks the tool with dpkg-deb -x into a temporary
# folder and runs tfo and tfo-query on the help text's example line.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tests/package"
cd "$root"

# The tool's package carries the page, which the wasm build makes.
if [ ! -f build/wasm/tfo.html ]; then
  (cd web && npm ci --no-audit --no-fund > /dev/null)
  cmake --workflow --preset wasm > /dev/null
fi
rm -rf build/package build/deb
cmake --workflow --preset package > /dev/null

version=$(sed -n 's/^project(tfo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
find_deb() {
  local debs=(build/package/"$1"_"$version"_*.deb)
  [ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] ||
    { echo "expected one package $1_${version}_*.deb in build/package" >&2; exit 1; }
  echo "${debs[0]}"
}
deb=$(find_deb tfo)
dev_deb=$(find_deb tfo-dev)
echo "packages: $deb $dev_deb"
others=$(find build/package -maxdepth 1 -name '*.deb' | grep -v -e "/tfo_" -e "/tfo-dev_" || true)
[ -z "$others" ] || { echo "unexpected packages: $others" >&2; exit 1; }

failed=0
fail() {
  echo "$*" >&2
  failed=1
}
field() { dpkg-deb --field "$1" "$2"; }
expect_field() {
  local value
  value=$(field "$1" "$2")
  [ "$value" = "$3" ] || fail "$(basename "$1"): control field $2 is '$value', expected '$3'"
}
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for package in "$deb" "$dev_deb"; do
  expect_field "$package" Version "$version"
  expect_field "$package" Architecture "$arch"
  for name in Maintainer Description; do
    [ -n "$(field "$package" "$name")" ] ||
      fail "$(basename "$package"): control field $name is empty"
  done
done
expect_field "$deb" Package tfo
expect_field "$deb" Section utils
expect_field "$dev_deb" Package tfo-dev
expect_field "$dev_deb" Section libdevel
# dpkg-shlibdeps names the package of every shared library the binary needs;
# the tool links the C library at least.
depends=$(field "$deb" Depends)
if [[ "$depends" != *"libc6 (>= "* ]]; then
  fail "Depends is '$depends', expected the libc6 version computed by dpkg-shlibdeps"
fi

expect_contents() {
  local contents
  contents=$(dpkg-deb --contents "$1" | awk '{print $NF}' | grep -v '/$' | sort)
  if [ "$contents" != "$2" ]; then
    fail "files of $(basename "$1"):" $'\n'"$contents" $'\n'"expected:" $'\n'"$2"
  fi
}
expect_contents "$deb" "./usr/bin/tfo
./usr/bin/tfo-query
./usr/share/doc/tfo/changelog.gz
./usr/share/doc/tfo/copyright
./usr/share/man/man1/tfo-query.1.gz
./usr/share/man/man1/tfo.1.gz
./usr/share/tfo/tfo-query.schema.json
./usr/share/tfo/tfo.html"
lib="./usr/lib/$multiarch"
expect_contents "$dev_deb" "./usr/include/tfo/tfo.h
./usr/include/tfo/vocabulary.h
$lib/cmake/tfo/tfoConfig.cmake
$lib/cmake/tfo/tfoConfigVersion.cmake
$lib/cmake/tfo/tfoTargets-release.cmake
$lib/cmake/tfo/tfoTargets.cmake
$lib/libtfo.a
$lib/pkgconfig/tfo.pc
./usr/share/doc/tfo-dev/changelog.gz
./usr/share/doc/tfo-dev/copyright"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -x "$dev_deb" "$work/dev"

# gzip -9n: no file name and no time stamp in the header, so that the same
# text gives the same bytes.
expect_gzip() {
  local file=$1 original=$2 header
  header=$(od -An -tx1 -N8 "$file" | tr -d ' \n')
  [ "$header" = "1f8b080000000000" ] ||
    fail "$file: gzip header $header, expected one without name and time stamp"
  cmp -s <(gzip -dc "$file") "$original" || fail "$file: not $original compressed"
}
expect_gzip "$work/root/usr/share/man/man1/tfo.1.gz" man/tfo.1
expect_gzip "$work/root/usr/share/man/man1/tfo-query.1.gz" man/tfo-query.1
for doc in "$work/root/usr/share/doc/tfo" "$work/dev/usr/share/doc/tfo-dev"; do
  cmp -s "$doc/copyright" packaging/copyright ||
    fail "$doc/copyright differs from packaging/copyright"
  gzip -dc "$doc/changelog.gz" > "$work/changelog"
  changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
  [ "$changelog_version" = "$version" ] ||
    fail "$doc/changelog.gz: latest version '$changelog_version', expected '$version'"
done
cmp -s "$work/root/usr/share/doc/tfo/changelog.gz" \
  "$work/dev/usr/share/doc/tfo-dev/changelog.gz" ||
  fail "the two packages carry different changelogs"
# The machine-readable copyright format, naming the licence of LICENSE.
head -1 packaging/copyright |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "packaging/copyright does not name the machine-readable format"
grep -qx 'License: Apache-2.0' packaging/copyright ||
  fail "packaging/copyright does not name Apache-2.0"
grep -q 'Version 2.0, January 2004' LICENSE || fail "LICENSE is not the Apache License 2.0"
grep -q "^## $version " CHANGELOG.md || fail "CHANGELOG.md has no entry for $version"

# lintian on both packages: every tag shown, none of them an error or a
# warning (exit status 2 for those, 1 when lintian itself fails).
lintian_status=0
lintian_out=$(lintian --display-info --fail-on error,warning "$deb" "$dev_deb" 2>&1) ||
  lintian_status=$?
echo "lintian (exit status $lintian_status):"
printf '%s\n' "${lintian_out:-(no tags)}"
if [ "$lintian_status" -ne 0 ] || grep -qE '^[EW]: ' <<< "$lintian_out"; then
  fail "lintian reports errors or warnings, or could not run"
fi

status=0
"$work/root/usr/bin/tfo" < "$here/help_example.in" > "$work/out" 2> "$work/err" ||
  status=$?
if ! cmp -s "$work/out" "$here/help_example.expected"; then
  fail "output of the unpacked tfo differs from help_example.expected:" \
    "$(diff "$here/help_example.expected" "$work/out" | head -40)"
fi
if [ -s "$work/err" ] || [ "$status" -ne 0 ]; then
  fail "unpacked tfo: exit status $status, standard error:" "$(cat "$work/err")"
fi

# The companion command beside it, on the same line.
query_status=0
"$work/root/usr/bin/tfo-query" json < "$here/help_example.in" > "$work/json" \
  2> "$work/err" || query_status=$?
if [ "$query_status" -ne 0 ] || [ -s "$work/err" ] ||
  ! grep -q '"verdict_name":"fr_hr_matching"' "$work/json"; then
  fail "unpacked tfo-query json: exit status $query_status, output:" \
    "$(cat "$work/json" "$work/err")"
fi

cmp -s "$work/root/usr/share/tfo/tfo-query.schema.json" man/tfo-query.schema.json ||
  fail "the package's tfo-query.schema.json differs from man/tfo-query.schema.json"
cmp -s "$work/root/usr/share/tfo/tfo.html" build/wasm/tfo.html ||
  fail "the package's tfo.html differs from build/wasm/tfo.html"

if [ "$failed" -ne 0 ]; then
  echo "package check failed" >&2
  exit 1
fi
echo "package check passed"

#!/usr/bin/env bash
# Builds the Debian package from the release build, checks its control
# fields and contents, unpacks it with dpkg-deb -x into a temporary folder
# and runs the unpacked tfo on the help text's example line.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tests/package"
cd "$root"

rm -rf build/package
cmake --workflow --preset package > /dev/null

version=$(sed -n 's/^project(tfo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
debs=(build/package/tfo_"$version"_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] ||
  { echo "expected one package tfo_${version}_*.deb in build/package" >&2; exit 1; }
deb=${debs[0]}
echo "package: $deb"

failed=0
field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
  local value
  value=$(field "$1")
  if [ "$value" != "$2" ]; then
    echo "control field $1 is '$value', expected '$2'" >&2
    failed=1
  fi
}
expect_field Package tfo
expect_field Version "$version"
expect_field Section utils
expect_field Architecture "$(dpkg --print-architecture)"
for name in Maintainer Description; do
  if [ -z "$(field "$name")" ]; then
    echo "control field $name is empty" >&2
    failed=1
  fi
done
# dpkg-shlibdeps names the package of every shared library the binary needs;
# the tool links the C library at least.
depends=$(field Depends)
if [[ "$depends" != *"libc6 (>= "* ]]; then
  echo "Depends is '$depends', expected the libc6 version computed by dpkg-shlibdeps" >&2
  failed=1
fi

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}' | grep -v '/$' | sort)
expected_contents=$'./usr/bin/tfo\n./usr/share/man/man1/tfo.1'
if [ "$contents" != "$expected_contents" ]; then
  echo "package files:" >&2
  printf '%s\n' "$contents" >&2
  echo "expected:" >&2
  printf '%s\n' "$expected_contents" >&2
  failed=1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
status=0
"$work/root/usr/bin/tfo" < "$here/help_example.in" > "$work/out" 2> "$work/err" ||
  status=$?
if ! cmp -s "$work/out" "$here/help_example.expected"; then
  echo "output of the unpacked tfo differs from help_example.expected:" >&2
  diff "$here/help_example.expected" "$work/out" | head -40 >&2
  failed=1
fi
if [ -s "$work/err" ] || [ "$status" -ne 0 ]; then
  echo "unpacked tfo: exit status $status, standard error:" >&2
  cat "$work/err" >&2
  failed=1
fi

if [ "$failed" -ne 0 ]; then
  echo "package check failed" >&2
  exit 1
fi
echo "package check passed"

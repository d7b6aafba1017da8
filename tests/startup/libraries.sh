#!/usr/bin/env bash
# The optimised tool loads no shared library but the C library (and the
# dynamic loader, which every dynamic program has mapped anyway): each
# further one (the C++ runtime, libgcc_s, libm) would lengthen the start with
# empty input beyond that of /bin/true. The writer thread's part of the C++
# runtime is linked into the tool.
set -u
tool=$1
needed=$(readelf -d "$tool" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
  grep -v '^ld-linux' | tr '\n' ' ')
if [ "$needed" != "libc.so.6 " ]; then
  echo "$tool needs: $needed"
  echo "expected libc.so.6 alone (beside the dynamic loader)"
  exit 1
fi

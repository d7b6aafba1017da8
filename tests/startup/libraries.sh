#!/usr/bin/env bash
# The optimised tool loads no shared library but the C library: each further
# one (the C++ runtime, libgcc_s, libm) would lengthen the start with empty
# input beyond that of /bin/true.
set -u
tool=$1
needed=$(readelf -d "$tool" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if [ "$needed" != "libc.so.6" ]; then
  echo "$tool needs: $(echo $needed)"
  echo "expected libc.so.6 alone"
  exit 1
fi

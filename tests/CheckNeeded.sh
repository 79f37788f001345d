#!/usr/bin/env bash
# Fails when the binary names libGL or libGLU among the libraries it needs.
set -euo pipefail
needed=$(readelf -d "$1" | grep NEEDED)
echo "$needed"
[ -n "$needed" ] || { echo "no NEEDED entries read from $1"; exit 1; }
if grep -E '\[libGLU?(\.so|\])' <<<"$needed"; then
  echo "FAIL: $1 links GL or GLU"
  exit 1
fi
echo "PASS: neither libGL nor libGLU is linked"

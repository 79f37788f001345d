#!/usr/bin/env bash
# GoogleTest for arm64, built once from Debian's own source of it (package googletest) with the
# arm64 toolchain against the sysroot, and installed into PREFIX:
#   tools/cross/BuildArm64GoogleTest.sh SYSROOT PREFIX
set -euo pipefail
sysroot=$1 prefix=$2
[ -f "$prefix/lib/libgtest.a" ] && exit 0
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S /usr/src/googletest -B "$work" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/aarch64-linux-gnu.cmake" \
  -DMETABALLS_ARM64_SYSROOT="$sysroot" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$work" -j "$(nproc)"
cmake --install "$work" >/dev/null

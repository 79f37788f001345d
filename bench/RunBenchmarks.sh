#!/usr/bin/env bash
# Runs the benchmarks on an X server of their own (Xvfb, Mesa's software GL):
#   RunBenchmarks.sh BENCH-BINARY [Google Benchmark flags...]
# Whole-frame figures are interleaved with their GL floor in the same process, so both meet the
# same malloc state.
set -euo pipefail
bench=$1
shift
. "$(dirname "$0")/../tests/scripts/Checks.sh"
output=$(mktemp)
trap 'stop_servers; rm -f "$output"' EXIT
start_xvfb
# Google Benchmark exits 0 even after a benchmark gave up with an error: its output tells. The
# frame worker's figures are left out, not wrong, where one processor is all there is.
DISPLAY=$display "$bench" "$@" | tee "$output"
if grep 'ERROR OCCURRED' "$output" | grep -vq 'no second processor'; then
  echo "FAIL: a benchmark stopped with an error"
  exit 1
fi

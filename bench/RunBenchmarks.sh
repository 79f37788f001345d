#!/usr/bin/env bash
# Runs the benchmarks on an X server of their own (Xvfb, Mesa's software GL):
#   RunBenchmarks.sh BENCH-BINARY [Google Benchmark flags...]
# Whole-frame figures are interleaved with their GL floor in the same process, so both meet the
# same malloc state.
set -euo pipefail
bench=$1
shift
. "$(dirname "$0")/../tests/shell/Checks.sh"
trap stop_servers EXIT
start_xvfb
DISPLAY=$display "$bench" "$@"

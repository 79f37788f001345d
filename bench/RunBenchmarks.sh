#!/usr/bin/env bash
# Runs the benchmarks on an X server of their own (Xvfb, Mesa's software GL):
#   RunBenchmarks.sh BENCH-BINARY [Google Benchmark flags...]
# Whole-frame figures are interleaved with their GL floor in the same process, so both meet the
# same malloc state.
set -euo pipefail
bench=$1
shift
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$fifo"' EXIT
read -r -t 10 number <"$fifo"
DISPLAY=":$number" "$bench" "$@"

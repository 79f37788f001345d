#!/usr/bin/env bash
# Instructions per frame of the field step plus the draw pass, counted by callgrind:
#   CountInstructions.sh FRAME-INSTRUCTIONS-BINARY
set -euo pipefail
binary=$1
frames=20
for n in 31 50; do
  out=$(mktemp)
  valgrind --tool=callgrind --toggle-collect=CountedFrames'*' --callgrind-out-file="$out" \
    "$binary" $frames $n >/dev/null 2>&1
  total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  rm -f "$out"
  echo "field step + draw pass, N = $n: $((total / frames)) instructions per frame (callgrind, $frames frames)"
done

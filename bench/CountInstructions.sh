#!/usr/bin/env bash
# Instructions per frame, counted by callgrind: the field step plus the draw pass on one thread,
# and the GL thread's share of a frame with the frame worker ahead of it:
#   CountInstructions.sh FRAME-INSTRUCTIONS-BINARY
set -euo pipefail
binary=$1
frames=20
count() { # count FUNCTIONS... -- ARGS...: the instructions inside the functions, per frame
  local toggles=() out
  while [ "$1" != -- ]; do toggles+=(--toggle-collect="$1*"); shift; done
  shift
  out=$(mktemp)
  valgrind --tool=callgrind "${toggles[@]}" --callgrind-out-file="$out" "$binary" "$@" >/dev/null 2>&1
  total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  rm -f "$out"
  echo $((total / frames))
}
for n in 31 50; do
  echo "field step + draw pass, N = $n: $(count CountedFrames -- $frames $n) instructions per frame (callgrind, $frames frames)"
  echo "GL thread with the frame worker ahead, N = $n: $(count CountedHandOver CountedSends -- $frames $n worker)" \
    "instructions per frame (hand-over and sends, callgrind, $frames frames)"
done

#!/usr/bin/env bash
# Start-up to the first frame of the real program, windowed, on an X server of its own, with
# each box answered as soon as it appears (the time it stood waiting is taken off):
#   StartupTime.sh METABALLS STARTUP_CLOCK_SO [RUNS]
set -euo pipefail
program=$1 clock=$2 runs=${3:-11}
. "$(dirname "$0")/../tests/scripts/Checks.sh"
log=$(mktemp)
trap 'stop_servers; rm -f "$log"' EXIT
start_xvfb
export DISPLAY=$display

answer() { # answer TITLE KEY
  wait_window "$1" 30 >/dev/null && xdotool key "$2"
}

times=()
for run in $(seq "$runs"); do
  launched=$(date +%s.%N)
  LD_PRELOAD="$clock" "$program" 2>"$log" &
  pid=$!
  answer "Start FullScreen" n
  answer "Information" Return
  wait $pid
  read -r _ frame _ waiting < <(grep '^first-frame' "$log")
  times+=("$(awk -v f="$frame" -v l="$launched" -v w="$waiting" 'BEGIN { printf "%.3f", (f - l - w) * 1000 }')")
done
printf '%s\n' "${times[@]}" | sort -g | awk -v runs="$runs" '
  { t[NR] = $1 }
  END { printf "start-up to first frame (boxes answered at once): median %.1f ms, min %.1f, max %.1f over %d runs\n",
        t[int((NR + 1) / 2)], t[1], t[NR], runs }'

#!/usr/bin/env bash
# Start-up to the first frame of the real program, windowed, on an X server of its own, with
# each box answered as soon as it appears (the time it stood waiting is taken off):
#   StartupTime.sh METABALLS STARTUP_CLOCK_SO [RUNS]
set -euo pipefail
program=$1 clock=$2 runs=${3:-11}
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
log=$(mktemp)
trap 'kill $server 2>/dev/null; rm -f "$fifo" "$log"' EXIT
read -r -t 10 number <"$fifo"
export DISPLAY=":$number"

answer() { # answer TITLE KEY
  local id
  id=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
  [ -n "$id" ] && xdotool key "$2"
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

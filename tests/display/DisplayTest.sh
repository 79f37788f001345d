#!/usr/bin/env bash
# End to end under a real X server: the program as a user meets it, driven with synthetic keys
# and clicks, judged by its windows, its screenshots and its exit status.
#   DisplayTest.sh METABALLS FROZEN_TICKS_SO HIDE_LIBRARY_SO SEND_WINDOW_CLOSE OUTPUT_DIR [SDL]
# SDL is "classic" (libsdl1.2debian) or "compat" (sdl12-compat). Exits 77 when there is no Xvfb.
set -u
program=$1 frozen=$2 hide=$3 sendclose=$4 out=$5 sdl=${6:-classic}
mkdir -p "$out"
for tool in Xvfb xdotool xwininfo import compare setxkbmap; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
sdlpath=""
if [ "$sdl" = compat ]; then
  sdlpath=/usr/lib/x86_64-linux-gnu/sdl12-compat
  [ -e $sdlpath/libSDL-1.2.so.0 ] || { echo "SKIP: sdl12-compat is not installed"; exit 77; }
fi

passed=0 failed=0
servers=() pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  for s in "${servers[@]}"; do kill "$s" 2>/dev/null; done
}
trap cleanup EXIT

# Starts an Xvfb on a free display; sets display.
start_server() {
  local fifo; fifo=$(mktemp -u) && mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp "$@" 3>"$fifo" >"$out/xvfb.log" 2>&1 &
  servers+=($!)
  read -r -t 10 number <"$fifo"
  rm -f "$fifo"
  display=":$number"
}

check() { # check NAME CONDITION-STATUS [DETAIL]
  if [ "$2" = 0 ]; then echo "  ok: $1"; else echo "  FAIL: $1 ${3:-}"; scenario_ok=1; fi
}

begin() { echo "[$sdl] $1"; scenario_ok=0; }
finish() {
  [ -n "$pid" ] && { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""; }
  if [ "$scenario_ok" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

# Starts the program on $display with extra environment; sets pid.
launch() {
  env DISPLAY="$display" LD_LIBRARY_PATH="$sdlpath" "$@" "$program" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
}

# Prints the id of the first window whose name is exactly $1, waiting up to $2 seconds.
wait_window() {
  local deadline=$((SECONDS + ${2:-10})) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(DISPLAY=$display xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

gone() { # gone NAME SECONDS: the window closes within the time
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    DISPLAY=$display xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $1 seconds for the program to end; sets status (or 124 on time-out).
wait_exit() {
  local deadline; deadline=$(date +%s%N); deadline=$((deadline + $1 * 1000000000))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(date +%s%N)" -gt $deadline ] && { status=124; return 1; }
    sleep 0.05
  done
  wait "$pid"; status=$?; pid=""
}

key() { DISPLAY=$display xdotool key --delay 50 "$@"; }
shot() { DISPLAY=$display import -window "$1" "$out/$2.png" 2>/dev/null; }
lit() { convert "$out/$1.png" -fill white +opaque black -fill black -opaque black -format '%[fx:int(mean*w*h)]' info:; }
differ() { compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1; }
geometry() { DISPLAY=$display xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
settle() { sleep "${1:-0.6}"; }

# Through both boxes into a window; sets win.
start_windowed() {
  launch "$@"
  local q; q=$(wait_window "Start FullScreen") || { check "the full-screen question appears" 1; return 1; }
  key n
  local h; h=$(wait_window "Information") || { check "the help box appears" 1; return 1; }
  key Return
  win=$(wait_window "Metaballs demo by Pell Aldane, ZEFO-SDL version by Tavio Brenn") ||
    { check "the window appears with its caption" 1; return 1; }
  settle 1
}

start_server
setxkbmap -display "$display" us

begin "window, keys and resize"
if start_windowed LD_PRELOAD="$frozen"; then
  check "No gives a 640 x 480 window" "$([ "$(geometry "$win")" = 640x480 ]; echo $?)" "($(geometry "$win"))"
  check "the window is resizable" "$(DISPLAY=$display xprop -id "$win" WM_NORMAL_HINTS | grep -q 'maximum size'; [ $? != 0 ]; echo $?)"
  shot "$win" filled
  filled=$(lit filled)
  check "the surface is drawn" "$([ "$filled" -gt 5000 ]; echo $?)" "($filled lit pixels)"
  key w; settle; shot "$win" lines
  lines=$(lit lines)
  check "W draws lines" "$([ "$lines" -gt 500 ] && [ "$lines" -lt "$filled" ]; echo $?)" "($lines lit of $filled)"
  key w; settle; shot "$win" filled2
  check "W again fills" "$([ "$(differ filled filled2)" = 0 ]; echo $?)"
  key equal KP_Add; settle; shot "$win" equal
  check "= and keypad + change nothing" "$([ "$(differ filled equal)" = 0 ]; echo $?)"
  setxkbmap -display "$display" de
  key plus; settle; shot "$win" plus
  check "+ changes the mesh" "$([ "$(differ filled plus)" -gt 0 ]; echo $?)"
  key minus; settle; shot "$win" minus
  check "- takes it back" "$([ "$(differ filled minus)" = 0 ]; echo $?)"
  key minus; settle; shot "$win" minus2
  check "- again changes the mesh" "$([ "$(differ filled minus2)" -gt 0 ]; echo $?)"
  setxkbmap -display "$display" us
  DISPLAY=$display xdotool windowsize "$win" 800 600; settle 1
  shot "$win" resized
  check "a resize is followed" "$([ "$(geometry "$win")" = 800x600 ] && [ "$(lit resized)" -gt 5000 ]; echo $?)" "($(geometry "$win"))"
  start=$(date +%s%N); key Escape
  wait_exit 3; took=$((($(date +%s%N) - start) / 1000000))
  check "Escape ends with status 0 within a second" "$([ "$status" = 0 ] && [ $took -lt 1000 ]; echo $?)" "(status $status after $took ms)"
fi
finish

begin "closing the window"
if start_windowed; then
  DISPLAY=$display "$sendclose" "$win"
  wait_exit 3
  check "a close request ends with status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
fi
finish

begin "held Escape with no key-down event"
# Escape goes down on the help box, which it dismisses; the main window only ever sees it held.
launch
if wait_window "Start FullScreen" >/dev/null && key n && wait_window "Information" >/dev/null; then
  DISPLAY=$display xdotool keydown Escape
  wait_exit 3
  DISPLAY=$display xdotool keyup Escape
  check "a held Escape ends the program with status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
else
  check "the boxes appear" 1
fi
finish

begin "the boxes answer keyboard, mouse and close requests"
launch LD_PRELOAD="$frozen"
if q=$(wait_window "Start FullScreen"); then
  DISPLAY=$display "$sendclose" "$q"; settle 0.5
  check "a close request does not dismiss the question" "$(wait_window "Start FullScreen" 1 >/dev/null; echo $?)"
  key Tab Return
  h=$(wait_window "Information")
  check "Tab then Return answers No: a window" "$?"
  DISPLAY=$display "$sendclose" "$h"
  check "a close request dismisses the help box" "$(gone Information 3; echo $?)"
  win=$(wait_window "Metaballs demo by Pell Aldane, ZEFO-SDL version by Tavio Brenn")
  check "the program runs in a 640 x 480 window" "$([ "$(geometry "$win")" = 640x480 ]; echo $?)"
  key Escape; wait_exit 3
  check "status 0" "$([ "$status" = 0 ]; echo $?)"
else
  check "the full-screen question appears" 1
fi
finish

begin "full screen, help box dismissed by a click"
launch LD_PRELOAD="$frozen"
if wait_window "Start FullScreen" >/dev/null; then
  key y
  if h=$(wait_window "Information"); then
    settle 0.5
    shot root fullscreen-help
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$h")"
    check "the help box is centred" "$([ $((X + WIDTH / 2)) -ge 500 ] && [ $((X + WIDTH / 2)) -le 524 ]; echo $?)" "(at $X,$Y)"
    DISPLAY=$display xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 24)) click 1
    check "a click on OK dismisses it above the full-screen surface" "$(gone Information 3; echo $?)"
    settle 1
    shot root fullscreen
    check "the surface is drawn full screen" "$([ "$(lit fullscreen)" -gt 5000 ]; echo $?)"
    if [ "$sdl" = classic ]; then
      check "a full-screen window covers the screen" "$(DISPLAY=$display xwininfo -root -tree | grep -q ' 1024x768+0+0 '; echo $?)"
    else
      # With no window manager to ask, SDL 2 centres its full-screen window on the screen.
      check "the full-screen window is centred" "$(DISPLAY=$display xwininfo -root -tree | grep -q 'Metaballs demo.* 640x480+192+144 '; echo $?)"
    fi
    key Escape; wait_exit 3
    check "Escape reaches the full-screen program: status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
  else
    check "the help box appears above the full-screen surface" 1
  fi
else
  check "the full-screen question appears" 1
fi
finish

begin "failures: no GLX, no GL library, no display"
saved=$display
start_server -extension GLX
launch
if wait_window "Start FullScreen" >/dev/null; then
  key n
  e=$(wait_window "Error")
  check "without GLX the first video mode fails with an Error box" "$?"
  key Return; wait_exit 5
  check "and the program ends with status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
else
  check "the full-screen question appears" 1
fi
display=$saved
launch LD_PRELOAD="$hide" HIDE_LIBRARY=libGL.so.1
e=$(wait_window "Error")
check "without the GL library an Error box comes first" "$?"
key Return; wait_exit 5
check "and the program ends with status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
env -u DISPLAY LD_PRELOAD="$hide" HIDE_LIBRARY=libGLU.so.1 LD_LIBRARY_PATH="$sdlpath" "$program" 2>"$out/stderr.txt" </dev/null
status=$?
check "with no display the error goes to standard error, status 0" \
  "$(grep -q '^Error$' "$out/stderr.txt" && grep -q 'Could not load the GLU library "libGLU.so.1" : ' "$out/stderr.txt" && [ $status = 0 ]; echo $?)" "($(tr '\n' '|' <"$out/stderr.txt"))"
env -u DISPLAY LD_LIBRARY_PATH="$sdlpath" SDL_VIDEODRIVER=x11 "$program" 2>"$out/stderr.txt" </dev/null
status=$?
check "SDL unable to start: an Error naming SDL's reason, status 0" \
  "$(grep -q '^Error$' "$out/stderr.txt" && grep -qE '^(Could not initialize SDL|Unable to create OpenGL screen) : ' "$out/stderr.txt" && [ $status = 0 ]; echo $?)" "($(tr '\n' '|' <"$out/stderr.txt"))"
finish

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]

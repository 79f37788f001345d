#!/usr/bin/env bash
# End to end under a real X server: the program as a user meets it, driven with synthetic keys
# and clicks, judged by its windows, its screenshots and its exit status.
#   DisplayTest.sh METABALLS FROZEN_TICKS_SO HIDE_LIBRARY_SO PROVOKE_X_ERROR_SO SEND_WINDOW_CLOSE OUTPUT_DIR [SDL [WM]]
# SDL is "classic" (libsdl1.2debian) or "compat" (sdl12-compat); WM is "none" (a bare X server)
# or a window manager's command, "openbox" or "fluxbox". Exits 77 when a tool is missing.
# For a program built for another processor, RUNNER runs it and the helpers (for example
# "qemu-aarch64 -L SYSROOT"), and SDL_COMPAT_DIR and TARGET_ROOT say where sdl12-compat lies.
set -u
program=$1 frozen=$2 hide=$3 provoke=$4 sendclose=$5 out=$6 sdl=${7:-classic} wm=${8:-none}
mkdir -p "$out"
for tool in Xvfb xdotool xwininfo xprop xrandr xrdb import compare setxkbmap; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ "$wm" = none ] || command -v "$wm" >/dev/null || { echo "SKIP: $wm is not installed"; exit 77; }
sdlpath=""
if [ "$sdl" = compat ]; then
  sdlpath=${SDL_COMPAT_DIR:-/usr/lib/x86_64-linux-gnu/sdl12-compat}
  [ -e "${TARGET_ROOT:-}$sdlpath/libSDL-1.2.so.0" ] || { echo "SKIP: sdl12-compat is not installed"; exit 77; }
fi
runner=(${RUNNER:-})
# Under an emulator every wait is longer.
slow=1
[ ${#runner[@]} = 0 ] || slow=4
caption="Metaballs demo by Pell Aldane, ZEFO-SDL version by Tavio Brenn"
# A close request as the window manager's close button makes it, or as a bare server can.
close_via=wm; [ "$wm" = none ] && close_via=direct

passed=0 failed=0
servers=() wms=() pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  for w in "${wms[@]}"; do kill "$w" 2>/dev/null; done
  for s in "${servers[@]}"; do kill "$s" 2>/dev/null; done
}
trap cleanup EXIT

# Starts an Xvfb on a free display (of screen_size, if set), and the window manager on it;
# sets display.
start_server() {
  local fifo; fifo=$(mktemp -u) && mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1024x768x24}" -noreset -nolisten tcp "$@" 3>"$fifo" >>"$out/xvfb.log" 2>&1 &
  servers+=($!)
  read -r -t 10 number <"$fifo"
  rm -f "$fifo"
  display=":$number"
  [ "$wm" = none ] && return 0
  # A home of its own: no user settings, and no first-run wallpaper notice to take the focus.
  mkdir -p "$out/home/.fluxbox"
  echo "background: none" >"$out/home/.fluxbox/overlay"
  echo "session.styleOverlay: $out/home/.fluxbox/overlay" >"$out/home/.fluxbox/init"
  HOME="$out/home" DISPLAY=$display "$wm" >>"$out/wm.log" 2>&1 &
  wms+=($!)
  local deadline=$((SECONDS + 10))
  until DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    [ $SECONDS -lt $deadline ] || { echo "  $wm did not start"; return 1; }
    sleep 0.1
  done
  sleep 0.5
}

check() { # check NAME CONDITION-STATUS [DETAIL]
  if [ "$2" = 0 ]; then echo "  ok: $1"; else echo "  FAIL: $1 ${3:-}"; scenario_ok=1; fi
}

begin() { echo "[$sdl, wm $wm] $1"; scenario_ok=0; }
finish() {
  [ -n "$pid" ] && { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""; }
  if [ "$scenario_ok" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

# Starts the program on $display with extra environment, less the variables named in
# unset_env; sets pid, the program's own process.
unset_env=()
launch() {
  starting=exec run_program "$@" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
}
# The program in the foreground, on $display if it is set. Through a runner, the program's own
# variables go with -E, so that none of them (LD_PRELOAD above all) applies to the runner.
pinned=()  # a command that narrows the processors the program may use (taskset)
run_program() {
  local vars=(LD_LIBRARY_PATH="$sdlpath" "$@") command=("$program") v
  if [ ${#runner[@]} != 0 ]; then
    command=("${runner[@]}")
    for v in "${vars[@]}"; do command+=(-E "$v"); done
    command+=("$program") vars=()
  fi
  ${starting:-} "${pinned[@]}" env "${unset_env[@]}" ${display:+DISPLAY="$display"} "${vars[@]}" "${command[@]}"
}
helper() { "${runner[@]}" "$@"; }

# Prints the id of the first window whose name is exactly $1, waiting up to $2 seconds.
wait_window() {
  local deadline=$((SECONDS + ${2:-10} * slow)) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(DISPLAY=$display xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

gone() { # gone NAME SECONDS: the window closes within the time
  local deadline=$((SECONDS + $2 * slow))
  while [ $SECONDS -lt $deadline ]; do
    DISPLAY=$display xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $1 seconds for the program to end; sets status (or 124 on time-out).
wait_exit() {
  local deadline; deadline=$(date +%s%N); deadline=$((deadline + $1 * slow * 1000000000))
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
settle() { sleep "$(awk "BEGIN { print ${1:-0.6} * $slow }")"; }
# Sets X, Y, WIDTH and HEIGHT: the window's place on the screen, frame excluded.
place() {
  eval "$(DISPLAY=$display xwininfo -id "$1" | awk '/Absolute upper-left X:/ {print "X=" $4} /Absolute upper-left Y:/ {print "Y=" $4}
    /Width:/ {print "WIDTH=" $2} /Height:/ {print "HEIGHT=" $2}')"
}
geometry() { place "$1"; echo "${WIDTH}x$HEIGHT"; }
# The colour of one pixel of a screenshot, as RRGGBB.
pixel() { convert "$out/$1.png" -crop "1x1+$2+$3" -depth 8 -format '%[hex:u]' info: | cut -c1-6; }
# Whether the box is on top where it is: its background shows just inside its corners.
box_visible() { # box_visible SHOT WINDOW
  place "$2"
  [ "$(pixel "$1" $((X + 3)) $((Y + 3)))" = ECECEC ] && [ "$(pixel "$1" $((X + WIDTH - 4)) $((Y + HEIGHT - 4)))" = ECECEC ]
}
property() { DISPLAY=$display xprop -id "$1" "$2" | cut -d= -f2- | sed 's/^ //'; }

# Through both boxes into a window; sets win.
start_windowed() {
  launch "$@"
  local q; q=$(wait_window "Start FullScreen") || { check "the full-screen question appears" 1; return 1; }
  key n
  local h; h=$(wait_window "Information") || { check "the help box appears" 1; return 1; }
  key Return
  win=$(wait_window "$caption") || { check "the window appears with its caption" 1; return 1; }
  settle 1
}

start_server || exit 1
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
  check "W, with no click first, draws lines" "$([ "$lines" -gt 500 ] && [ "$lines" -lt "$filled" ]; echo $?)" "($lines lit of $filled)"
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

# The first $1 processors this shell may use, as taskset's list.
first_processors() {
  taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | head -n "$1" | paste -sd,
}
for count in 1 2; do
  if [ $count = 1 ]; then
    begin "one processor: the frame drawn on the GL thread alone is the same picture"
  else
    begin "two processors, a thread kept on each: the same pictures as on all and on one, resized too"
  fi
  usable=$(first_processors $count)
  if [ "$(echo "$usable" | tr ',' '\n' | wc -l)" != $count ]; then
    echo "  skipped: this machine lets the program use fewer than $count processors"
    finish; continue
  fi
  pinned=(taskset -c "$usable")
  if start_windowed LD_PRELOAD="$frozen"; then
    # On one processor under an emulator the help box can still be closing.
    gone Information 10; settle 1
    shot "$win" processors-$count
    check "the picture equals the one drawn on all processors" "$([ "$(differ filled processors-$count)" = 0 ]; echo $?)" \
      "($(differ filled processors-$count) pixels differ)"
    key w; settle; shot "$win" processors-$count-lines
    check "W still draws lines" "$([ "$(differ lines processors-$count-lines)" = 0 ]; echo $?)"
    key w; DISPLAY=$display xdotool windowsize "$win" 800 600; settle 1
    shot "$win" processors-$count-resized
    if [ $count = 1 ]; then
      check "a resize is followed" "$([ "$(lit processors-1-resized)" -gt 5000 ]; echo $?)"
    else
      check "after a resize, the picture equals the one drawn on one processor" \
        "$([ "$(differ processors-1-resized processors-2-resized)" = 0 ]; echo $?)" \
        "($(differ processors-1-resized processors-2-resized) pixels differ)"
    fi
    key Escape; wait_exit 3
    check "Escape ends it with status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
  fi
  pinned=()
  finish
done

begin "the focus comes back to the window after the boxes, five starts in a row"
for run in 1 2 3 4 5; do
  start_windowed LD_PRELOAD="$frozen" || break
  shot "$win" focus-before; key w; settle; shot "$win" focus-after
  check "start $run: a plain W reaches the program" "$([ "$(differ focus-before focus-after)" -gt 0 ]; echo $?)"
  key Escape; wait_exit 3
  check "start $run: a plain Escape ends it with status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
done
finish

begin "closing the window"
if start_windowed; then
  DISPLAY=$display helper "$sendclose" "$win" $close_via
  wait_exit 3
  check "a close request ($close_via) ends with status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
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

begin "the boxes answer keyboard, mouse and close requests, and carry the program's identity"
launch LD_PRELOAD="$frozen"
if q=$(wait_window "Start FullScreen"); then
  check "the question carries the program's process id" "$([ "$(property "$q" _NET_WM_PID)" = "$pid" ]; echo $?)" "($(property "$q" _NET_WM_PID))"
  check "and the machine's name" "$([ "$(property "$q" WM_CLIENT_MACHINE)" = "\"$(uname -n)\"" ]; echo $?)" "($(property "$q" WM_CLIENT_MACHINE))"
  boxclass=$(property "$q" WM_CLASS)
  DISPLAY=$display helper "$sendclose" "$q" $close_via; settle 0.5
  check "a close request ($close_via) does not dismiss the question" "$(wait_window "Start FullScreen" 1 >/dev/null; echo $?)"
  key Tab Return
  h=$(wait_window "Information")
  check "Tab then Return answers No: a window" "$?"
  settle 0.5; shot root help-over-window
  check "the help box is above the program's window" "$(box_visible help-over-window "$h"; echo $?)"
  DISPLAY=$display helper "$sendclose" "$h" $close_via
  check "a close request ($close_via) dismisses the help box" "$(gone Information 3; echo $?)"
  win=$(wait_window "$caption")
  check "the program runs in a 640 x 480 window" "$([ "$(geometry "$win")" = 640x480 ]; echo $?)"
  check "the boxes have the window's class" "$([ "$boxclass" = "$(property "$win" WM_CLASS)" ]; echo $?)" "($boxclass; $(property "$win" WM_CLASS))"
  icon=$(DISPLAY=$display xprop -id "$win" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | cut -d, -f1-2)
  check "the window has the application icon" "$(case "$icon" in 16,16|32,32|48,48|64,64) echo 0;; *) echo 1;; esac)" "($icon)"
  key Escape; wait_exit 3
  check "status 0" "$([ "$status" = 0 ]; echo $?)"
else
  check "the full-screen question appears" 1
fi
finish

begin "full screen, the help box visible above it and dismissed by a click"
launch LD_PRELOAD="$frozen"
if wait_window "Start FullScreen" >/dev/null; then
  key y
  if h=$(wait_window "Information"); then
    settle 0.8
    shot root fullscreen-help
    check "the help box shows above the full-screen surface" "$(box_visible fullscreen-help "$h"; echo $?)"
    place "$h"
    check "the help box is centred" "$([ $((X + WIDTH / 2)) -ge 500 ] && [ $((X + WIDTH / 2)) -le 524 ]; echo $?)" "(at $X,$Y)"
    DISPLAY=$display xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 24)) click 1
    check "a click on OK dismisses it" "$(gone Information 3; echo $?)"
    settle 1
    shot root fullscreen
    check "the surface is drawn full screen" "$([ "$(lit fullscreen)" -gt 5000 ]; echo $?)"
    if [ "$sdl" = classic ]; then
      check "a full-screen window covers the screen" "$(DISPLAY=$display xwininfo -root -tree | grep -q ' 1024x768+0+0 '; echo $?)"
    elif [ "$wm" = none ]; then
      # With no window manager to ask, SDL 2 centres its full-screen window on the screen.
      check "the full-screen window is centred" "$(DISPLAY=$display xwininfo -root -tree | grep -q 'Metaballs demo.* 640x480+192+144 '; echo $?)"
    fi
    shot root fullscreen-before; key w; settle; shot root fullscreen-after
    check "the full-screen program has the keyboard again: W" "$([ "$(differ fullscreen-before fullscreen-after)" -gt 0 ]; echo $?)"
    key Escape; wait_exit 3
    check "Escape reaches the full-screen program: status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
  else
    check "the help box appears above the full-screen surface" 1
  fi
else
  check "the full-screen question appears" 1
fi
finish

begin "X errors inside a box"
launch PROVOKE_X_ERROR=stray LD_PRELOAD="$provoke"
if wait_window "Start FullScreen" >/dev/null; then
  key n
  check "after an X error in the question, it still takes its answer" "$(wait_window Information >/dev/null; echo $?)"
  key Return
  check "and the program runs" "$(wait_window "$caption" >/dev/null; echo $?)"
  key Escape; wait_exit 3
  check "status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
else
  check "the question appears despite the error" 1 "($(tr '\n' '|' <"$out/stderr.txt"))"
fi
launch PROVOKE_X_ERROR=own LD_PRELOAD="$provoke"
if w=$(wait_window "$caption"); then
  settle 1  # the help box follows the window
  check "boxes that cannot be shown go to standard error" \
    "$(grep -q '^Start FullScreen$' "$out/stderr.txt" && grep -q '^Would You Like To Run In FullScreen Mode?$' "$out/stderr.txt" && grep -q '^W - toggle wireframe mode$' "$out/stderr.txt"; echo $?)" "($(tr '\n' '|' <"$out/stderr.txt"))"
  check "and take the default answer: full screen" "$(DISPLAY=$display xwininfo -root -tree | grep -q ' 1024x768+0+0 \|Metaballs demo.* 640x480+192+144 '; echo $?)"
  settle 1; kill "$pid"; wait "$pid" 2>/dev/null; pid=""
else
  check "the program runs when no box can be shown" 1 "($(tr '\n' '|' <"$out/stderr.txt"))"
fi
finish

begin "two monitors: each box on the primary one"
saved=$display
screen_size=2560x1024x24 start_server
# The right one is primary and holds the screen's output: the box belongs there, not on the left.
DISPLAY=$display xrandr --setmonitor left 1280/338x1024/270+0+0 none >/dev/null 2>&1
DISPLAY=$display xrandr --setmonitor '*right' 1280/338x1024/270+1280+0 screen >/dev/null 2>&1
monitors=$(DISPLAY=$display xrandr --listactivemonitors | tr '\n' '|')
inside_right() { [ "$X" -ge 1280 ] && [ $((X + WIDTH)) -le 2560 ] && [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 1024 ]; }
launch
if q=$(wait_window "Start FullScreen"); then
  settle 0.3; place "$q"
  check "the question lies inside the primary monitor" "$(inside_right; echo $?)" "(at $X,$Y ${WIDTH}x$HEIGHT; $monitors)"
  key n
  h=$(wait_window "Information") && settle 0.3; place "$h"
  check "so does the help box" "$(inside_right; echo $?)" "(at $X,$Y ${WIDTH}x$HEIGHT)"
  key Return; wait_window "$caption" >/dev/null; key Escape; wait_exit 3
  check "status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
else
  check "the question appears" 1
fi
display=$saved
finish

begin "the screen's scale: at Xft.dpi 192 the box is twice its size at 96"
measure_box() { # measure_box DPI: sets box_w, box_h and button_w, the OK button's width
  echo "Xft.dpi: $1" | DISPLAY=$display xrdb -merge
  launch
  wait_window "Start FullScreen" >/dev/null && key n
  local h; h=$(wait_window "Information") && settle 0.5
  place "$h"; box_w=$WIDTH box_h=$HEIGHT
  shot "$h" help-$1
  # The button's face is the only FAFAFA of the box.
  button_w=$(convert "$out/help-$1.png" -fill black +opaque '#FAFAFA' -trim -format '%w' info: 2>/dev/null)
  key Return; wait_window "$caption" >/dev/null; key Escape; wait_exit 3
}
measure_box 96; w96=$box_w h96=$box_h b96=$button_w
measure_box 192; w192=$box_w h192=$box_h b192=$button_w
twice() { [ $(($2 * 100 / $1)) -ge 180 ] && [ $(($2 * 100 / $1)) -le 220 ]; }
check "the box is about twice as large" "$(twice "$w96" "$w192" && twice "$h96" "$h192"; echo $?)" "(${w96}x$h96 at 96, ${w192}x$h192 at 192)"
check "so is its button" "$(twice "$b96" "$b192"; echo $?)" "($b96 and $b192 wide)"
DISPLAY=$display xrdb -remove
finish

begin "failures: no GLX, no GL library, no display"
saved=$display
start_server -extension GLX
for lang in unset C.UTF-8; do
  for answer in y n; do
    if [ $lang = unset ]; then
      unset_env=(-u LANG -u LC_ALL -u LANGUAGE -u LC_CTYPE); launch; unset_env=()
    else
      launch LANG=$lang
    fi
    if wait_window "Start FullScreen" >/dev/null; then
      key $answer
      e=$(wait_window "Error")
      check "without GLX (answer $answer, LANG $lang) the first video mode fails with an Error box" "$?" "($(tr '\n' '|' <"$out/stderr.txt"))"
      key Return; wait_exit 5
      check "and the program ends with status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
    else
      check "the full-screen question appears" 1
    fi
  done
done
display=$saved
launch LD_PRELOAD="$hide" HIDE_LIBRARY=libGL.so.1
e=$(wait_window "Error")
check "without the GL library an Error box comes first" "$?"
key Return; wait_exit 5
check "and the program ends with status 0" "$([ "$status" = 0 ]; echo $?)" "(status $status)"
saved=$display display="" unset_env=(-u DISPLAY)
run_program LD_PRELOAD="$hide" HIDE_LIBRARY=libGLU.so.1 2>"$out/stderr.txt" </dev/null
status=$?
check "with no display the error goes to standard error, status 0" \
  "$(grep -q '^Error$' "$out/stderr.txt" && grep -q 'Could not load the GLU library "libGLU.so.1" : ' "$out/stderr.txt" && [ $status = 0 ]; echo $?)" "($(tr '\n' '|' <"$out/stderr.txt"))"
run_program SDL_VIDEODRIVER=x11 2>"$out/stderr.txt" </dev/null
status=$?
display=$saved unset_env=()
check "SDL unable to start: an Error naming SDL's reason, status 0" \
  "$(grep -q '^Error$' "$out/stderr.txt" && grep -qE '^(Could not initialize SDL|Unable to create OpenGL screen) : ' "$out/stderr.txt" && [ $status = 0 ]; echo $?)" "($(tr '\n' '|' <"$out/stderr.txt"))"
finish

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]

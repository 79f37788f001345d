#!/usr/bin/env bash
# End to end under a real X server: the program as a user meets it, driven with synthetic keys
# and clicks, judged by its windows, its screenshots and its exit status.
#   DisplayTest.sh METABALLS FROZEN_TICKS_SO HIDE_LIBRARY_SO PROVOKE_X_ERROR_SO SEND_WINDOW_CLOSE OUTPUT_DIR [SDL [WM [SCENARIO...]]]
# SDL is "classic" (libsdl1.2debian), "compat" (sdl12-compat) or "compat-wayland" (sdl12-compat
# with SDL_VIDEODRIVER=wayland, its window a native Wayland surface); WM is "none" (a bare X
# server), a window manager's command, "openbox" or "fluxbox", "mutter", GNOME's compositor with
# its Xwayland, driven through its own virtual keyboard and screen, "weston" with its Xwayland,
# driven and seen through an RDP client on an Xvfb of its own, or "kwin", KDE's compositor with
# its Xwayland, a window on an Xvfb of its own, driven and seen there. Without SCENARIOs every
# one for an X server runs; each takes its own reference pictures. Exits 77 when a tool is missing.
# For a program built for another processor, RUNNER runs it and the helpers (for example
# "qemu-aarch64 -L SYSROOT"), and SDL_COMPAT_DIR and TARGET_ROOT say where sdl12-compat lies.
set -u
# Under mutter and KWin the suite runs in a D-Bus session of its own, which mutter's remote-desktop
# and screen-cast interfaces need, and KWin itself.
if { [ "${8:-}" = mutter ] || [ "${8:-}" = kwin ]; } && [ -z "${METABALLS_OWN_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
  exec env METABALLS_OWN_SESSION=1 dbus-run-session -- "$0" "$@"
fi
program=$1 frozen=$2 hide=$3 provoke=$4 sendclose=$5 out=$6 sdl=${7:-classic} wm=${8:-none}
shift $(($# < 8 ? $# : 8))
scenarios=("$@")
[ ${#scenarios[@]} != 0 ] || scenarios=(window one-processor two-processors focus close held-escape boxes fullscreen
                                        x-errors monitors dpi failures terminal)
. "$(dirname "$0")/../shell/Checks.sh"
mkdir -p "$out"
xvfb_log=$out/xvfb.log
tools=(Xvfb xdotool xwininfo xprop xrandr xrdb import compare setxkbmap)
[ "$wm" = mutter ] && tools+=(Xwayland pipewire wireplumber gst-launch-1.0 /usr/bin/python3)
[ "$wm" = weston ] && tools+=(Xwayland weston xfreerdp openssl)
[ "$wm" = kwin ] && tools+=(Xwayland kwin_wayland)
for tool in "${tools[@]}"; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ "$wm" = none ] || [ "$wm" = kwin ] || command -v "$wm" >/dev/null || { echo "SKIP: $wm is not installed"; exit 77; }
sdlpath="" sdlvars=()
[ "$sdl" = compat-wayland ] && sdlvars=(SDL_VIDEODRIVER=wayland)
if [ "$sdl" != classic ]; then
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

wms=() pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "${COMPOSITOR_PID:-}" ] && kill "$COMPOSITOR_PID" 2>/dev/null
  local w
  for w in "${wms[@]}"; do kill "$w" 2>/dev/null; done
  # Mutter may linger over its Xwayland after the signal: what is still there after 3 s goes.
  for w in "${wms[@]}"; do
    for _ in $(seq 30); do kill -0 "$w" 2>/dev/null || break; sleep 0.1; done
    pkill -9 -P "$w" 2>/dev/null; kill -9 "$w" 2>/dev/null
  done
  stop_servers
}
trap cleanup EXIT

# Runs COMMAND until it succeeds, for up to SECONDS; else says what did not come, and fails.
await() { # await SECONDS WHAT COMMAND...
  local deadline=$((SECONDS + $1))
  until "${@:3}"; do
    [ $SECONDS -lt $deadline ] || { echo "  $2"; return 1; }
    sleep 0.1
  done
}
# A compositor's runtime directory, empty.
fresh_runtime_dir() {
  export XDG_RUNTIME_DIR=$out/run
  rm -rf "$XDG_RUNTIME_DIR" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
}
# The Xvfb that stands for the user's screen where a compositor draws into a window or a
# remote-desktop client; sets viewer.
start_viewer() {
  screen_size=1280x1024x24 start_xvfb || return 1
  viewer=$display display=""
}

# Mutter on a virtual monitor with PipeWire beside it, and its Xwayland; sets display, and starts
# the compositor's own keyboard and screen (CompositorInput.py) as a co-process.
mutter_ready() {
  display=$(grep -o 'Using public X11 display :[0-9]*' "$out/wm.log" | grep -o ':[0-9]*$') && [ -n "$display" ] &&
    gdbus introspect --session --dest org.gnome.Mutter.RemoteDesktop --object-path /org/gnome/Mutter/RemoteDesktop >/dev/null 2>&1
}
start_compositor() {
  fresh_runtime_dir
  pipewire >>"$out/pipewire.log" 2>&1 & wms+=($!)
  # WirePlumber, which links the screen cast to its reader, tries PipeWire once and gives up:
  # on a busy machine PipeWire may not listen yet.
  await 20 "pipewire did not start" test -S "$XDG_RUNTIME_DIR/pipewire-0" || return 1
  wireplumber >>"$out/pipewire.log" 2>&1 & wms+=($!)
  mutter --wayland --headless --virtual-monitor 1280x1024 >"$out/wm.log" 2>&1 & wms+=($!)
  await 20 "mutter did not start" mutter_ready || return 1
  export XAUTHORITY; XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
  export WAYLAND_DISPLAY=wayland-0
  coproc COMPOSITOR { /usr/bin/python3 "$(dirname "$0")/CompositorInput.py" 2>>"$out/input.log"; }
  local reply=""
  read -r -t 30 reply <&"${COMPOSITOR[0]}"
  [ "$reply" = ok ] || { echo "  the compositor's keyboard and screen did not start: $reply $(cat "$out/input.log")"; return 1; }
}
compositor() { # compositor COMMAND...: one command to CompositorInput.py, and its answer
  local reply=""
  echo "$*" >&"${COMPOSITOR[1]}"
  read -r -t 30 reply <&"${COMPOSITOR[0]}"
  [ "$reply" = ok ] || { echo "  compositor: $*: $reply"; return 1; }
}

# Weston on its RDP back end, and an RDP client on an Xvfb of its own as the user's screen: keys
# typed there reach weston's seat, and its picture is what weston shows. Sets display (weston's
# Xwayland) and viewer.
weston_ready() {
  display=$(grep -o 'xserver listening on display :[0-9]*' "$out/wm.log" 2>/dev/null | head -1 | grep -o ':[0-9]*$') &&
    [ -n "$display" ]
}
start_weston() {
  start_viewer || return 1
  fresh_runtime_dir
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout "$out/rdp-key.pem" \
    -out "$out/rdp-cert.pem" >>"$out/wm.log" 2>&1 || { echo "  no key for weston's RDP"; return 1; }
  printf '[core]\nxwayland=true\n[shell]\npanel-position=none\nbackground-color=0xff204060\n' >"$out/weston.ini"
  # The viewer's display number is this run's own, and so is a port made from it.
  local port=$((20000 + ${viewer#:}))
  rm -f "$out/wm.log"
  weston --backend=rdp-backend.so --width=1280 --height=1024 --address=127.0.0.1 --port=$port \
    --rdp-tls-cert="$out/rdp-cert.pem" --rdp-tls-key="$out/rdp-key.pem" --config="$out/weston.ini" \
    --socket=wayland-weston --log="$out/wm.log" >>"$out/weston.out" 2>&1 & wms+=($!)
  await 20 "weston did not start" weston_ready || return 1
  DISPLAY=$viewer xfreerdp /v:127.0.0.1:$port /u:user /p:user /cert:ignore /size:1280x1024 /bpp:32 \
    -grab-keyboard >>"$out/rdp.log" 2>&1 & wms+=($!)
  await 20 "the RDP client did not reach weston" grep -q 'xf_peer_activate' "$out/wm.log" || return 1
  export WAYLAND_DISPLAY=wayland-weston
}

# KWin on its X11 back end, a window on an Xvfb of its own as the user's screen: keys typed there
# reach KWin's seat, and its picture is what KWin shows. Sets display (KWin's Xwayland) and viewer.
start_kwin() {
  start_viewer || return 1
  fresh_runtime_dir
  rm -rf "$out/home" && mkdir -p "$out/home"
  # Debian's binary carries a file capability, which a container may refuse it; a copy has none.
  cp "$(command -v kwin_wayland)" "$out/kwin_wayland" || return 1
  # KWin names its Xwayland's display only to the programs it starts.
  rm -f "$out/xwayland-display"
  printf '#!/bin/sh\necho "$DISPLAY" >"%s"\n' "$out/xwayland-display" >"$out/report-display"
  chmod +x "$out/report-display"
  HOME="$out/home" DISPLAY=$viewer "$out/kwin_wayland" --x11-display "$viewer" --xwayland --width 1280 \
    --height 1024 --socket wayland-kwin --no-lockscreen "$out/report-display" >"$out/wm.log" 2>&1 & wms+=($!)
  await 20 "kwin did not start" test -s "$out/xwayland-display" || return 1
  display=$(cat "$out/xwayland-display")
  export WAYLAND_DISPLAY=wayland-kwin
}

wm_ready() { DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# An Xvfb and the window manager on it, or a compositor; sets display.
start_server() {
  [ "$wm" = mutter ] && { start_compositor; return; }
  [ "$wm" = weston ] && { start_weston; return; }
  [ "$wm" = kwin ] && { start_kwin; return; }
  start_xvfb "$@" || return 1
  [ "$wm" = none ] && return 0
  # A home of its own: no user settings, and no first-run wallpaper notice to take the focus.
  mkdir -p "$out/home/.fluxbox"
  echo "background: none" >"$out/home/.fluxbox/overlay"
  echo "session.styleOverlay: $out/home/.fluxbox/overlay" >"$out/home/.fluxbox/init"
  HOME="$out/home" DISPLAY=$display "$wm" >>"$out/wm.log" 2>&1 &
  wms+=($!)
  await 10 "$wm did not start" wm_ready || return 1
  sleep 0.5
}

begin() { echo "[$sdl, wm $wm] $1"; }
# Ends what a scenario left running.
finish() {
  [ -n "$pid" ] || return 0
  # SDL turns the signal into a quit event, which a program stuck in a box never reads.
  kill "$pid" 2>/dev/null
  for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
  return 0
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
  local vars=(LD_LIBRARY_PATH="$sdlpath" "${sdlvars[@]}" "$@") command=("$program") v
  if [ ${#runner[@]} != 0 ]; then
    command=("${runner[@]}")
    for v in "${vars[@]}"; do command+=(-E "$v"); done
    command+=("$program") vars=()
  fi
  ${starting:-} "${pinned[@]}" env "${unset_env[@]}" ${display:+DISPLAY="$display"} "${vars[@]}" "${command[@]}"
}
helper() { "${runner[@]}" "$@"; }

# Waits up to $1 seconds for the program to end; sets status (or 124 on time-out).
wait_exit() {
  local deadline; deadline=$(date +%s%N); deadline=$((deadline + $1 * slow * 1000000000))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(date +%s%N)" -gt $deadline ] && { status=124; return 1; }
    sleep 0.05
  done
  wait "$pid"; status=$?; pid=""
}

# Keys and screenshots go through the compositor where one runs: its focus decides where keys go.
key() {
  case $wm in
  mutter) local k; for k in "$@"; do compositor key "$k"; sleep 0.05; done ;;
  weston | kwin) DISPLAY=$viewer xdotool key --delay 50 "$@" ;;
  *) DISPLAY=$display xdotool key --delay 50 "$@" ;;
  esac
}
shot() {
  case $wm in
  mutter) compositor shot "$out/$2.png" ;;
  weston | kwin) DISPLAY=$viewer import -window root "$out/$2.png" 2>/dev/null ;;
  *) DISPLAY=$display import -window "$1" "$out/$2.png" 2>/dev/null ;;
  esac
}
# Weston gives the keyboard to the window below a closed one only once Xwayland lets the closed
# window's surface go, a second after it, and once weston's fade of it ends: 1.9 to 2.0 s here,
# the same for any X11 client's window.
keyboard_back() { [ "$wm" != weston ] || settle 2.5; }
lit_shot() { lit "$out/$1.png"; }
differ() { compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | awk '{ printf "%d\n", $1 }'; }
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
  is "$(pixel "$1" $((X + 3)) $((Y + 3)))/$(pixel "$1" $((X + WIDTH - 4)) $((Y + HEIGHT - 4)))" ECECEC/ECECEC
}
# The box shows on top within $1 seconds: a compositor may draw a new window a little after it
# maps it.
shows_within() { # shows_within SECONDS SHOT WINDOW
  local deadline=$((SECONDS + $1 * slow))
  until box_visible "$2" "$3" >/dev/null; do
    [ $SECONDS -lt $deadline ] || { box_visible "$2" "$3"; return 1; }
    sleep 0.3; shot root "$2"
  done
}
property() { DISPLAY=$display xprop -id "$1" "$2" | cut -d= -f2- | sed 's/^ //'; }
# The pictures are the same, to the pixel.
same() { is "$(differ "$1" "$2") pixels differ" "0 pixels differ"; }
changed() { more "$(differ "$1" "$2")" 0; }
ended_with_0() { is "status $status" "status 0"; }
# What the program wrote to standard error, on one line.
stderr_text() { tr '\n' '|' <"$out/stderr.txt"; }

# Through both boxes into a window; sets win.
start_windowed() {
  launch "$@"
  wait_window "Start FullScreen" >/dev/null || { check "the full-screen question appears" false; return 1; }
  key n
  wait_window "Information" >/dev/null || { check "the help box appears" false; return 1; }
  key Return
  win=$(wait_window "$caption") || { check "the window appears with its caption" false; return 1; }
  settle 1
}

# The first $1 processors this shell may use, as taskset's list.
first_processors() {
  taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | head -n "$1" | paste -sd,
}

# A windowed frame at a frozen clock, W's lines and the picture after a resize to 800 x 600, as
# PREFIX-filled, PREFIX-lines and PREFIX-resized, on the processors that pinned allows.
reference_pictures() { # reference_pictures PREFIX
  start_windowed LD_PRELOAD="$frozen" || return 1
  # On one processor under an emulator the help box can still be closing.
  gone Information 10; settle 1
  shot "$win" "$1-filled"
  key w; settle; shot "$win" "$1-lines"
  key w; DISPLAY=$display xdotool windowsize "$win" 800 600; settle 1
  shot "$win" "$1-resized"
  key Escape; wait_exit 3
}

scenario_window() {
  begin "window, keys and resize"
  start_windowed LD_PRELOAD="$frozen" || return
  check "No gives a 640 x 480 window" is "$(geometry "$win")" 640x480
  check "the window is resizable" lacks "$(DISPLAY=$display xprop -id "$win" WM_NORMAL_HINTS)" 'maximum size'
  shot "$win" filled
  local filled; filled=$(lit_shot filled)
  check "the surface is drawn" more "$filled" 5000
  key w; settle; shot "$win" lines
  check "W, with no click first, draws lines" more "$(lit_shot lines)" 500
  check "lines light fewer pixels than the filled surface" less "$(lit_shot lines)" "$filled"
  key w; settle; shot "$win" filled2
  check "W again fills" same filled filled2
  key equal KP_Add; settle; shot "$win" equal
  check "= and keypad + change nothing" same filled equal
  setxkbmap -display "$display" de
  key plus; settle; shot "$win" plus
  check "+ changes the mesh" changed filled plus
  key minus; settle; shot "$win" minus
  check "- takes it back" same filled minus
  key minus; settle; shot "$win" minus2
  check "- again changes the mesh" changed filled minus2
  setxkbmap -display "$display" us
  DISPLAY=$display xdotool windowsize "$win" 800 600; settle 1
  shot "$win" resized
  check "a resize is followed" is "$(geometry "$win")" 800x600
  check "and drawn" more "$(lit_shot resized)" 5000
  local start took; start=$(date +%s%N); key Escape
  wait_exit 3; took=$((($(date +%s%N) - start) / 1000000))
  check "Escape ends with status 0" ended_with_0
  check "within a second" less "$took" 1000
}

# On one processor every frame runs on the GL thread alone; on exactly two a thread is kept on
# each. Either way the pictures are those drawn on every processor.
scenario_processors() { # scenario_processors COUNT
  local count=$1 usable
  begin "$count processor(s): the same pictures as on every processor, resized too"
  usable=$(first_processors "$count")
  if [ "$(echo "$usable" | tr ',' '\n' | wc -l)" != "$count" ]; then
    echo "  skipped: this machine lets the program use fewer than $count processors"; return
  fi
  reference_pictures all || return
  pinned=(taskset -c "$usable")
  reference_pictures "on-$count"
  pinned=()
  check "the picture equals the one drawn on every processor" same all-filled "on-$count-filled"
  check "W still draws the same lines" same all-lines "on-$count-lines"
  check "after a resize, the same picture" same all-resized "on-$count-resized"
  check "Escape ends it with status 0" ended_with_0
}
scenario_one-processor() { scenario_processors 1; }
scenario_two-processors() { scenario_processors 2; }

scenario_focus() {
  begin "the focus comes back to the window after the boxes, five starts in a row"
  local run
  for run in 1 2 3 4 5; do
    start_windowed LD_PRELOAD="$frozen" || break
    shot "$win" focus-before; key w; settle; shot "$win" focus-after
    check "start $run: a plain W reaches the program" changed focus-before focus-after
    key Escape; wait_exit 3
    check "start $run: a plain Escape ends it with status 0" ended_with_0
  done
}

scenario_close() {
  begin "closing the window"
  start_windowed || return
  DISPLAY=$display helper "$sendclose" "$win" $close_via
  wait_exit 3
  check "a close request ($close_via) ends with status 0" ended_with_0
}

scenario_held-escape() {
  begin "held Escape with no key-down event"
  # Escape goes down on the help box, which it dismisses; the main window only ever sees it held.
  launch
  if wait_window "Start FullScreen" >/dev/null && key n && wait_window "Information" >/dev/null; then
    DISPLAY=$display xdotool keydown Escape
    wait_exit 3
    DISPLAY=$display xdotool keyup Escape
    check "a held Escape ends the program with status 0" ended_with_0
  else
    check "the boxes appear" false
  fi
}

scenario_boxes() {
  begin "the boxes answer keyboard, mouse and close requests, and carry the program's identity"
  launch LD_PRELOAD="$frozen"
  local q h boxclass icon
  q=$(wait_window "Start FullScreen") || { check "the full-screen question appears" false; return; }
  check "the question carries the program's process id" is "$(property "$q" _NET_WM_PID)" "$pid"
  check "and the machine's name" is "$(property "$q" WM_CLIENT_MACHINE)" "\"$(uname -n)\""
  boxclass=$(property "$q" WM_CLASS)
  # A question with no Cancel offers no close button. Openbox keeps its close button whatever the
  # Motif hints say (and the close request stays ignored, below); fluxbox follows them.
  [ "$wm" = fluxbox ] && check "the window manager offers the question no close" \
    lacks "$(property "$q" _NET_WM_ALLOWED_ACTIONS)" _NET_WM_ACTION_CLOSE
  DISPLAY=$display helper "$sendclose" "$q" $close_via; settle 0.5
  check "a close request ($close_via) does not dismiss the question" wait_window "Start FullScreen" 1
  key Tab Return
  h=$(wait_window "Information")
  check "Tab then Return answers No: a window" test -n "$h"
  [ "$wm" = fluxbox ] && check "but offers the help box its close" \
    has "$(property "$h" _NET_WM_ALLOWED_ACTIONS)" _NET_WM_ACTION_CLOSE
  settle 0.5; shot root help-over-window
  check "the help box is above the program's window" box_visible help-over-window "$h"
  DISPLAY=$display helper "$sendclose" "$h" $close_via
  check "a close request ($close_via) dismisses the help box" gone Information 3
  win=$(wait_window "$caption")
  check "the program runs in a 640 x 480 window" is "$(geometry "$win")" 640x480
  check "the boxes have the window's class" is "$boxclass" "$(property "$win" WM_CLASS)"
  icon=$(DISPLAY=$display xprop -id "$win" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | cut -d, -f1-2)
  check "the window has the application icon" has "$icon" '^\(16,16\|32,32\|48,48\|64,64\)$'
  key Escape; wait_exit 3
  check "status 0" ended_with_0
}

scenario_fullscreen() {
  begin "full screen, the help box visible above it and dismissed by a click"
  launch LD_PRELOAD="$frozen"
  local h
  wait_window "Start FullScreen" >/dev/null || { check "the full-screen question appears" false; return; }
  key y
  h=$(wait_window "Information") || { check "the help box appears above the full-screen surface" false; return; }
  settle 0.8
  shot root fullscreen-help
  check "the help box shows above the full-screen surface" box_visible fullscreen-help "$h"
  place "$h"
  check "the help box is centred" is "$((X + WIDTH / 2 >= 500 && X + WIDTH / 2 <= 524)) (at $X,$Y)" "1 (at $X,$Y)"
  DISPLAY=$display xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 24)) click 1
  check "a click on OK dismisses it" gone Information 3
  settle 1
  shot root fullscreen
  check "the surface is drawn full screen" more "$(lit_shot fullscreen)" 5000
  if [ "$sdl" = classic ]; then
    check "a full-screen window covers the screen" has "$(DISPLAY=$display xwininfo -root -tree)" ' 1024x768+0+0 '
  elif [ "$wm" = none ]; then
    # With no window manager to ask, SDL 2 centres its full-screen window on the screen.
    check "the full-screen window is centred" has "$(DISPLAY=$display xwininfo -root -tree)" 'Metaballs demo.* 640x480+192+144 '
  fi
  shot root fullscreen-before; key w; settle; shot root fullscreen-after
  check "the full-screen program has the keyboard again: W" changed fullscreen-before fullscreen-after
  key Escape; wait_exit 3
  check "Escape reaches the full-screen program: status 0" ended_with_0
}

scenario_x-errors() {
  begin "X errors inside a box"
  launch PROVOKE_X_ERROR=stray LD_PRELOAD="$provoke"
  if wait_window "Start FullScreen" >/dev/null; then
    key n
    check "after an X error in the question, it still takes its answer" wait_window Information
    key Return
    check "and the program runs" wait_window "$caption"
    key Escape; wait_exit 3
    check "status 0" ended_with_0
  else
    check "the question appears despite the error" fails "($(stderr_text))"
  fi
  finish
  launch PROVOKE_X_ERROR=own LD_PRELOAD="$provoke"
  if wait_window "$caption" >/dev/null; then
    settle 1  # the help box follows the window
    local text; text=$(cat "$out/stderr.txt")
    check "boxes that cannot be shown go to standard error: the question, on one line" has "$text" \
      '^Start FullScreen: Would You Like To Run In FullScreen Mode?$'
    check "and the help box's" has "$text" '^W - toggle wireframe mode$'
    check "and take the default answer: full screen" has "$(DISPLAY=$display xwininfo -root -tree)" \
      ' 1024x768+0+0 \|Metaballs demo.* 640x480+192+144 '
    settle 1
  else
    check "the program runs when no box can be shown" fails "($(stderr_text))"
  fi
}

scenario_monitors() {
  begin "two monitors: each box on the primary one"
  screen_size=2560x1024x24 start_server || return
  # The right one is primary and holds the screen's output: the box belongs there, not on the left.
  DISPLAY=$display xrandr --setmonitor left 1280/338x1024/270+0+0 none >/dev/null 2>&1
  DISPLAY=$display xrandr --setmonitor '*right' 1280/338x1024/270+1280+0 screen >/dev/null 2>&1
  local monitors q h; monitors=$(DISPLAY=$display xrandr --listactivemonitors | tr '\n' '|')
  inside_right() {
    place "$1"
    is "$((X >= 1280 && X + WIDTH <= 2560 && Y >= 0 && Y + HEIGHT <= 1024)) (at $X,$Y ${WIDTH}x$HEIGHT; $monitors)" \
      "1 (at $X,$Y ${WIDTH}x$HEIGHT; $monitors)"
  }
  launch
  q=$(wait_window "Start FullScreen") || { check "the question appears" false; return; }
  settle 0.3
  check "the question lies inside the primary monitor" inside_right "$q"
  key n
  h=$(wait_window "Information") && settle 0.3
  check "so does the help box" inside_right "$h"
  key Return; wait_window "$caption" >/dev/null; key Escape; wait_exit 3
  check "status 0" ended_with_0
}

scenario_dpi() {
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
  measure_box 96; local w96=$box_w h96=$box_h b96=$button_w
  measure_box 192; local w192=$box_w h192=$box_h b192=$button_w
  twice() { local p=$(($2 * 100 / $1)); is "$((p >= 180 && p <= 220)) ($1 at 96, $2 at 192)" "1 ($1 at 96, $2 at 192)"; }
  check "the box is about twice as wide" twice "$w96" "$w192"
  check "and as high" twice "$h96" "$h192"
  check "so is its button" twice "$b96" "$b192"
  DISPLAY=$display xrdb -remove
}

scenario_failures() {
  begin "failures: no GLX, no GL library, no display"
  local lang answer
  start_server -extension GLX || return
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
        check "without GLX (answer $answer, LANG $lang) the first video mode fails with an Error box" test -n "$e"
        # Given the question's window id, a window manager slow to let go of the question
        # showed the Error box in the question's frame, off centre.
        settle 0.3; place "$e"
        check "centred, not where the question stood" is "$((X + WIDTH / 2 >= 510 && X + WIDTH / 2 <= 514)) (at $X)" "1 (at $X)"
        key Return; wait_exit 5
        check "and the program ends with status 0" ended_with_0
      else
        check "the full-screen question appears" false
      fi
      finish
    done
  done
  display=$home_display
  launch LD_PRELOAD="$hide" HIDE_LIBRARY=libGL.so.1
  check "without the GL library an Error box comes first" wait_window "Error"
  key Return; wait_exit 5
  check "and the program ends with status 0" ended_with_0
  display="" unset_env=(-u DISPLAY)
  run_program LD_PRELOAD="$hide" HIDE_LIBRARY=libGLU.so.1 2>"$out/stderr.txt" </dev/null
  status=$?
  check "with no display the error goes to standard error, naming the library" has "$(cat "$out/stderr.txt")" \
    '^Error: Could not load the GLU library "libGLU.so.1" : '
  check "status 0" ended_with_0
  run_program SDL_VIDEODRIVER=x11 2>"$out/stderr.txt" </dev/null
  status=$?
  check "SDL unable to start: an Error naming SDL's reason" has "$(cat "$out/stderr.txt")" \
    '^Error: \(Could not initialize SDL\|Unable to create OpenGL screen\) : '
  check "status 0" ended_with_0
}

# In a terminal, as over ssh without X forwarding: the program says why in one line and ends,
# without drawing into the terminal, switching its screen or setting its title.
scenario_terminal() {
  begin "no display, in a terminal: one line, nothing else, status 0"
  [ "$wm" = none ] || { echo "  skipped: no window manager takes part"; return; }
  command -v script >/dev/null || { echo "  skipped: script is not installed"; return; }
  local how command started took typescript expected
  quote() { printf '%q ' "$@"; }
  for how in unset :199; do
    if [ $how = unset ]; then
      command=$(display="" && unset_env=(-u DISPLAY) && starting=quote run_program)
      expected='Error: Could not initialize SDL : no X display to open a window on: DISPLAY is not set'
    else
      command=$(display=$how && starting=quote run_program)
      expected='Error: Could not initialize SDL : the X display ":199" cannot be opened'
    fi
    started=$SECONDS
    TERM=xterm timeout 20 script -qec "$command" "$out/terminal-$how.txt" </dev/null >/dev/null 2>&1
    status=$? took=$((SECONDS - started))
    # What the terminal received, less script's own first and last lines.
    typescript=$(grep -av '^Script \(started\|done\)' "$out/terminal-$how.txt" | tr -d '\r')
    check "DISPLAY $how: the terminal shows the one line" is "$typescript" "$expected"
    check "DISPLAY $how: and no escape sequence (screen, title, colours)" lacks "$(od -An -c "$out/terminal-$how.txt")" '033'
    check "DISPLAY $how: status 0" ended_with_0
    check "DISPLAY $how: within a few seconds" less "$took" $((5 * slow))
  done
}

# On a Wayland compositor, with input and pictures from the compositor itself: the boxes answered
# by keys, the first W after the help box reaching the program, Escape.
scenario_compositor-window() {
  begin "on the compositor, windowed: the boxes by key, then the keys reach the program"
  shot root desktop
  launch LD_PRELOAD="$frozen"
  wait_window "Start FullScreen" >/dev/null || { check "the full-screen question appears" false; return; }
  key n
  check "n answers the question: the help box" wait_window Information
  key Return
  check "Return dismisses the help box" gone Information 3
  keyboard_back
  settle 0.5; shot root before
  check "the window is drawn on the desktop" changed desktop before
  key w; settle; shot root after
  check "the first W after the help box changes the picture" changed before after
  key Escape; wait_exit 3
  check "Escape ends it with status 0" ended_with_0
}

scenario_compositor-fullscreen() {
  begin "on the compositor, full screen: the help box above it, answered by Return"
  launch LD_PRELOAD="$frozen"
  local h
  wait_window "Start FullScreen" >/dev/null || { check "the full-screen question appears" false; return; }
  key y
  h=$(wait_window Information) || { check "the help box appears" false; return; }
  settle 0.8; shot root help
  check "the help box shows above the full-screen surface" shows_within 5 help "$h"
  key Return
  check "Return dismisses it" gone Information 3
  keyboard_back
  settle 1; shot root before
  check "the surface is drawn full screen" more "$(lit_shot before)" 5000
  key w; settle; shot root after
  check "the full-screen program has the keyboard: W" changed before after
  key Escape; wait_exit 3
  check "Escape reaches it: status 0" ended_with_0
}

start_server || exit 1
case $wm in mutter) ;; weston | kwin) setxkbmap -display "$viewer" us ;; *) setxkbmap -display "$display" us ;; esac
# Each scenario from the same server; one that starts a server of its own leaves it behind.
home_display=$display
for scenario in "${scenarios[@]}"; do
  declare -F "scenario_$scenario" >/dev/null || { echo "no scenario $scenario"; exit 2; }
  "scenario_$scenario"
  finish
  display=$home_display unset_env=()
done
report

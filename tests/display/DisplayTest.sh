#!/usr/bin/env bash
# End to end under a real display server: the program as a user meets it, driven with synthetic
# keys and clicks, judged by its windows, its screenshots and its exit status.
#   DisplayTest.sh METABALLS FROZEN_TICKS_SO HIDE_LIBRARY_SO PROVOKE_X_ERROR_SO SEND_WINDOW_CLOSE LOADED_SDL OUTPUT_DIR SDL SERVER SCENARIO...
# SDL is "classic" (classic SDL 1.2), "compat" (sdl12-compat, its window on X11),
# "compat-wayland" (sdl12-compat with SDL_VIDEODRIVER=wayland, its window a native Wayland
# surface) or "installed" (whichever the system loads by default). Which one is loaded is asked
# of the library itself (LOADED_SDL). SERVER is the display server: a profile in servers/
# (mutter, kwin, weston), or else a window manager on an X server (servers/x11.sh: "none" for a
# bare one). The SCENARIOs are Scenarios.sh's, each taking its own reference pictures. Exits 77
# when a tool is missing, when the configuration's SDL is not there (on Debian 13 the default
# libSDL-1.2.so.0 is sdl12-compat, and there is no classic SDL), or when the server's profile
# leaves out every scenario asked for.
# For a program built for another processor, RUNNER runs it and the helpers (for example
# "qemu-aarch64 -L SYSROOT"), and SDL_COMPAT_DIR and TARGET_ROOT say where sdl12-compat lies.
set -u
arguments=("$@")
program=$1 frozen=$2 hide=$3 provoke=$4 sendclose=$5 loadedsdl=$6 out=$7 sdl=$8 server=$9
shift 9
scenarios=("$@")
here=$(cd "$(dirname "$0")" && pwd)

# A display server's profile, servers/SERVER.sh (x11.sh for an X server and its window manager),
# defines these, which the suite reads and nothing else; those given here are its defaults.
#   server_packages       its Debian packages, in tools/InstallMissing.sh's words (the Makefile
#                         gathers them from this line of each profile)
#   server_tools          the commands it needs besides the suite's own (an array)
#   server_modules        the Python modules its helpers import (an array)
#   server_session        "dbus" where it runs in a D-Bus session of its own
#   server_pointer        "yes" where the suite may click at the program's X coordinates
#   server_wayland        "yes" for a Wayland compositor, whose windows the X11 checks cannot see
#   server_manager        "yes" where a window manager runs over the program's windows
#   server_close          how a window is asked to close: "wm" as a window manager's close
#                         button does, "direct" (WM_DELETE_WINDOW) where none runs
#   server_motif          "yes" where the window manager follows the Motif hints on close buttons
#   start_server [ARGS]   starts it, its pids in wms; sets display, the X display the program
#                         opens (and viewer, where the user's screen is another X server); ARGS
#                         and screen_size go to an X server of its own, where it starts one
#   key KEY...            types keys as the user's keyboard would
#   shot WINDOW NAME      what the user sees of WINDOW ("root": all of it) as $out/NAME.png
#   keyboard_back         waits, after a box closes, until keys reach the window below again
#   layout NAME           the keyboard layout that typed keys follow
#   server_leaves SCENARIO  why this version of the server is not asked to run it, if it is not
server_tools=() server_modules=() server_session="" server_pointer="" server_wayland="" server_manager=yes
server_close=wm server_motif=""
keyboard_back() { :; }
server_leaves() { :; }
profile=$here/servers/x11.sh
[ -f "$here/servers/$server.sh" ] && profile=$here/servers/$server.sh
# The common part first: a profile's own key and shot stand over its defaults.
. "$here/../scripts/Checks.sh"
. "$profile"
if [ "$server_session" = dbus ] && [ -z "${METABALLS_OWN_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
  exec env METABALLS_OWN_SESSION=1 dbus-run-session -- "$0" "${arguments[@]}"
fi
. "$here/Scenarios.sh"
mkdir -p "$out"
xvfb_log=$out/xvfb.log
for tool in Xvfb xdotool xwininfo xprop xrandr xrdb import compare setxkbmap "${server_tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
for module in "${server_modules[@]}"; do
  /usr/bin/python3 -c "import $module" 2>/dev/null || { echo "SKIP: Python's $module is not installed"; exit 77; }
done
runner=(${RUNNER:-})
# Under an emulator every wait is longer.
slow=1
[ ${#runner[@]} = 0 ] || slow=4
# The program's windows, the boxes too, bear its class: a window manager's frame that bears a
# box's title does not (mutter 48 draws X11 frames in a client of its own).
window_class=$(basename "$program")

# Sockets live in a short folder of the run's own: under the build tree, a deep clone's path
# passed the 108 bytes a socket's path may have.
private=$(mktemp -d /tmp/metaballs-display.XXXXXX) || exit 1
runtime_dir() { # a display server's XDG_RUNTIME_DIR, empty
  export XDG_RUNTIME_DIR=$private/run
  rm -rf "$XDG_RUNTIME_DIR" && mkdir -m 700 "$XDG_RUNTIME_DIR"
}
wms=() pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  local w
  for w in "${wms[@]}"; do kill "$w" 2>/dev/null; done
  # Mutter may linger over its Xwayland after the signal: what is still there after 3 s goes.
  for w in "${wms[@]}"; do
    await 3 exited "$w"
    pkill -9 -P "$w" 2>/dev/null; kill -9 "$w" 2>/dev/null
  done
  stop_servers
  rm -rf "$private"
}
trap cleanup EXIT

begin() { echo "[$sdl (SDL $sdlversion), $server] $1"; }
exited() { ! kill -0 "$1" 2>/dev/null; }
# Ends what a scenario left running.
finish() {
  [ -n "$pid" ] || return 0
  # SDL turns the signal into a quit event, which a program stuck in a box never reads.
  kill "$pid" 2>/dev/null
  await 3 exited "$pid"
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
  return 0
}

# Starts the program on $display with extra environment, less the variables named in
# unset_env; sets pid, the program's own process.
unset_env=()
# starting=exec in front of the call is bash's assignment for that call alone: run_program then
# replaces the background shell, so $! is the program's own process.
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
  await "$1" exited "$pid" || { status=124; return 1; }
  wait "$pid"; status=$?; pid=""
}

differ() { compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | awk '{ printf "%d\n", $1 }'; }
# The colour of one pixel of a screenshot, as RRGGBB.
pixel() { convert "$out/$1.png" -crop "1x1+$2+$3" -depth 8 -format '%[hex:u]' info: | cut -c1-6; }
# Whether the box is on top where it is: its background shows just inside its corners.
box_visible() { # box_visible SHOT WINDOW
  place "$2"
  is "$(pixel "$1" $((X + 3)) $((Y + 3)))/$(pixel "$1" $((X + WIDTH - 4)) $((Y + HEIGHT - 4)))" ECECEC/ECECEC
}
# The same on a new picture of the screen: a compositor may draw a new window a little after it
# maps it.
box_shown() { shot root "$1" && box_visible "$1" "$2"; }
property() { DISPLAY=$display xprop -id "$1" "$2" | cut -d= -f2- | sed 's/^ //'; }
# The pictures are the same, to the pixel.
same() { is "$(differ "$1" "$2") pixels differ" "0 pixels differ"; }
changed() { more "$(differ "$1" "$2")" 0; }
ended_with_0() { is "status $status" "status 0"; }
# What the program wrote to standard error, on one line.
stderr_text() { tr '\n' '|' <"$out/stderr.txt"; }

# The SDL 1.2 the configuration loads, and what it is: sdl12-compat's own package puts it in a
# folder of its own, where it is not the system's default. SDL 3 puts a window on Wayland by itself
# under a compositor: the X11 configurations ask for X11.
sdlpath="" sdlvars=()
case $sdl in
compat | compat-wayland)
  compatpath=${SDL_COMPAT_DIR:-/usr/lib/x86_64-linux-gnu/sdl12-compat}
  [ -e "${TARGET_ROOT:-}$compatpath/libSDL-1.2.so.0" ] && sdlpath=$compatpath
  [ "$server_wayland" = yes ] && sdlvars=(SDL_VIDEODRIVER=x11)
  [ "$sdl" = compat-wayland ] && sdlvars=(SDL_VIDEODRIVER=wayland)
  ;;
esac
sdlversion=$(program=$loadedsdl display="" run_program 2>"$out/loaded-sdl.txt")
case $sdlversion in
1.2.[0-9]) loaded=classic ;;
1.2.[1-4][0-9]) loaded=classic ;;
1.2.*) loaded=compat ;;
*) echo "SKIP: no SDL 1.2 to load: $(cat "$out/loaded-sdl.txt")"; exit 77 ;;
esac
if [ "$sdl" = installed ]; then
  sdl=$loaded
elif [ "${sdl%-wayland}" != "$loaded" ]; then
  echo "SKIP: no $sdl SDL 1.2 here: the library loaded is $loaded SDL $sdlversion"
  exit 77
fi

running=()
for scenario in "${scenarios[@]}"; do
  declare -F "scenario_$scenario" >/dev/null || { echo "no scenario $scenario"; exit 2; }
  reason=$(server_leaves "$scenario")
  [ -z "$reason" ] && running+=("$scenario") || echo "[$sdl, $server] $scenario skipped: $reason"
done
[ ${#running[@]} != 0 ] || { echo "SKIP: every scenario is left out here"; exit 77; }

start_server || exit 1
layout us
# Each scenario from the same server; one that starts a server of its own leaves it behind.
home_display=$display
run_scenarios() {
  for scenario in "${running[@]}"; do
    "scenario_$scenario"
    finish
    display=$home_display unset_env=()
  done
}
through run_scenarios
end_run

# An X server (Xvfb) as the user's screen, bare or under a window manager: "none", "openbox",
# "fluxbox" or any window manager's command. Keys are typed and pictures taken on it.
#
# Every profile in this folder defines the same few things, which the suite reads and nothing else
# (DisplayTest.sh gives those marked * a default: none, or nothing to do):
#   server_tools *        the commands it needs besides the suite's own (an array)
#   server_session *      "dbus" where it runs in a D-Bus session of its own
#   server_pointer *      "yes" where the suite may click at the program's X coordinates
#   start_server [ARGS]   starts it, its pids in wms; sets display, the X display the program
#                         opens (and viewer, where the user's screen is another X server); ARGS
#                         and screen_size go to an X server of its own, where it starts one
#   key KEY...            types keys as the user's keyboard would
#   shot WINDOW NAME      what the user sees of WINDOW ("root": all of it) as $out/NAME.png
#   keyboard_back *       waits, after a box closes, until keys reach the window below again
#   layout NAME           the keyboard layout that typed keys follow
#   server_leaves SCENARIO *  why this version of the server is not asked to run it, if it is not
# A new display server is a new file here, its name the suite's WM argument, and its
# configurations in tests/CMakeLists.txt.
server_pointer=yes
[ "$wm" = none ] || server_tools=("$wm")

x11_wm_ready() { DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_server() {
  start_xvfb "$@" || return 1
  [ "$wm" = none ] && return 0
  # A home of its own: no user settings, and no first-run wallpaper notice to take the focus.
  mkdir -p "$out/home/.fluxbox"
  echo "background: none" >"$out/home/.fluxbox/overlay"
  echo "session.styleOverlay: $out/home/.fluxbox/overlay" >"$out/home/.fluxbox/init"
  HOME="$out/home" DISPLAY=$display "$wm" >>"$out/wm.log" 2>&1 &
  wms+=($!)
  await 10 x11_wm_ready || { echo "  $wm did not start"; return 1; }
  settle 0.5
}
key() { DISPLAY=$display xdotool key --delay 50 "$@"; }
shot() { DISPLAY=$display import -window "$1" "$out/$2.png" 2>/dev/null; }
layout() { setxkbmap -display "$display" "$1"; }

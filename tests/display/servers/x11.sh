# An X server (Xvfb) as the user's screen, bare or under a window manager: "none", "openbox",
# "fluxbox" or any window manager's command. Keys are typed and pictures taken on it.
# What a profile defines is listed in DisplayTest.sh, beside the defaults. A new display server
# is a new file here, its name the suite's SERVER argument, and its configurations in
# tests/CMakeLists.txt.
# The window managers the suite runs under (tests/CMakeLists.txt reads them here), and their packages.
server_packages="openbox fluxbox"
server_pointer=yes
wm=$server
if [ "$wm" = none ]; then
  server_manager="" server_close=direct
else
  server_tools=("$wm")
fi
# Openbox keeps its close button whatever the Motif hints say; fluxbox follows them.
[ "$wm" = fluxbox ] && server_motif=yes

start_server() {
  start_xvfb "$@" || return 1
  [ "$wm" = none ] && return 0
  # A home of its own: no user settings, and no first-run wallpaper notice to take the focus.
  mkdir -p "$out/home/.fluxbox"
  echo "background: none" >"$out/home/.fluxbox/overlay"
  echo "session.styleOverlay: $out/home/.fluxbox/overlay" >"$out/home/.fluxbox/init"
  HOME="$out/home" start_window_manager "$wm" || return 1
  settle 0.5
}
key() { DISPLAY=$display xdotool key --delay 50 "$@"; }
layout() { setxkbmap -display "$display" "$1"; }

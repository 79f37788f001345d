# KDE's compositor on its X11 back end, a window on the viewer, with its Xwayland.
. "$(dirname "${BASH_SOURCE[0]}")/../Viewer.sh"
server_packages="xwayland dbus kwin-wayland kwin-style-breeze"
server_tools=(Xwayland kwin_wayland)
server_session=dbus server_wayland=yes

# Debian's binary carries a file capability, which a container may refuse it; a copy has none.
# Started as itself, not through a shell function, so that the pid kept is KWin's own.
kwin=$out/kwin_wayland
copy_kwin() { [ -x "$kwin" ] || cp "$(command -v kwin_wayland)" "$kwin"; }
# KWin 5 at times never shows a dialog mapped over SDL 2's full-screen window, X11's or Wayland's,
# until it is mapped again; the X11 side is the same as when it does. KWin 6 shows it.
server_leaves() {
  local version
  version=$(copy_kwin && "$kwin" --version 2>/dev/null | awk '{ print $2 }')
  [ "$1" = fullscreen ] && [ "$sdl" != classic ] && [ "${version%%.*}" -lt 6 ] 2>/dev/null &&
    echo "KWin $version at times never shows the help box over SDL 2's full-screen window"
}
start_server() {
  start_viewer || return 1
  runtime_dir
  rm -rf "$out/home" && mkdir -p "$out/home"
  # KWin names its Xwayland's display only to the programs it starts.
  rm -f "$out/xwayland-display"
  printf '#!/bin/sh\necho "$DISPLAY" >"%s"\n' "$out/xwayland-display" >"$out/report-display"
  chmod +x "$out/report-display"
  copy_kwin || return 1
  HOME="$out/home" DISPLAY=$viewer "$kwin" --x11-display "$viewer" --xwayland --width 1280 \
    --height 1024 --socket wayland-kwin --no-lockscreen "$out/report-display" >"$out/wm.log" 2>&1 & wms+=($!)
  await 20 test -s "$out/xwayland-display" || { echo "  kwin did not start"; return 1; }
  display=$(cat "$out/xwayland-display")
  export WAYLAND_DISPLAY=wayland-kwin
}

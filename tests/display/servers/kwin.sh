# KDE's compositor on its X11 back end, a window on the viewer, with its Xwayland.
. "$(dirname "${BASH_SOURCE[0]}")/viewer.sh"
server_tools=(Xwayland kwin_wayland)
server_session=dbus

start_server() {
  start_viewer || return 1
  runtime_dir
  rm -rf "$out/home" && mkdir -p "$out/home"
  # Debian's binary carries a file capability, which a container may refuse it; a copy has none.
  cp "$(command -v kwin_wayland)" "$out/kwin_wayland" || return 1
  # KWin names its Xwayland's display only to the programs it starts.
  rm -f "$out/xwayland-display"
  printf '#!/bin/sh\necho "$DISPLAY" >"%s"\n' "$out/xwayland-display" >"$out/report-display"
  chmod +x "$out/report-display"
  HOME="$out/home" DISPLAY=$viewer "$out/kwin_wayland" --x11-display "$viewer" --xwayland --width 1280 \
    --height 1024 --socket wayland-kwin --no-lockscreen "$out/report-display" >"$out/wm.log" 2>&1 & wms+=($!)
  await 20 test -s "$out/xwayland-display" || { echo "  kwin did not start"; return 1; }
  display=$(cat "$out/xwayland-display")
  export WAYLAND_DISPLAY=wayland-kwin
}

# weston on its RDP back end with its Xwayland, seen and typed into through an RDP client on the
# viewer. After a box closes, weston gives the keyboard to the window below 1.9 to 2.0 s later,
# for any X11 program's dialog (xmessage too): only once Xwayland has let the closed window's
# surface go and its fade has ended. Keys typed in that time are lost (weston 10).
. "$(dirname "${BASH_SOURCE[0]}")/../Viewer.sh"
# FreeRDP 3's client is xfreerdp3, FreeRDP 2's xfreerdp.
rdp_client=$(command -v xfreerdp3 || command -v xfreerdp || echo xfreerdp)
server_packages="xwayland weston 'freerdp3-x11|freerdp2-x11' openssl"
server_tools=(Xwayland weston "$rdp_client" openssl)
server_wayland=yes

# weston 10: SDL 2 opens no full-screen Wayland surface (it asks for a buffer scale of 0), and
# classic SDL's mode change, which Xwayland emulates, leaves the screen black on some starts,
# boxes or none. SDL 2's full-screen window on Xwayland does the same on some starts: the screen
# stays black, the help box is not seen, and no key reaches the program after it (3 runs in some
# 25). weston 14 and 16 pass all three.
server_leaves() {
  local version
  version=$(weston --version 2>/dev/null | awk '{ print $2 }')
  [ "$1" = fullscreen ] && [ "${version%%.*}" -le 10 ] 2>/dev/null &&
    echo "on weston $version, $sdl SDL's full screen fails for weston's or SDL's sake"
}
weston_display() {
  display=$(grep -o 'xserver listening on display :[0-9]*' "$out/wm.log" 2>/dev/null | head -1 | grep -o ':[0-9]*$') &&
    [ -n "$display" ]
}
weston_shown() { shot root viewer && pixel viewer 640 4 | grep -q '^204060$'; }
start_server() {
  start_viewer || return 1
  runtime_dir
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout "$out/rdp-key.pem" \
    -out "$out/rdp-cert.pem" >>"$out/wm.log" 2>&1 || { echo "  no key for weston's RDP"; return 1; }
  printf '[core]\nxwayland=true\n[shell]\npanel-position=none\nbackground-color=0xff204060\n' >"$out/weston.ini"
  # The viewer's display number is this run's own, and so is a port made from it.
  local port=$((20000 + ${viewer#:}))
  rm -f "$out/wm.log"
  weston --backend=rdp-backend.so --width=1280 --height=1024 --address=127.0.0.1 --port=$port \
    --rdp-tls-cert="$out/rdp-cert.pem" --rdp-tls-key="$out/rdp-key.pem" --config="$out/weston.ini" \
    --socket=wayland-weston --log="$out/wm.log" >>"$out/weston.out" 2>&1 & wms+=($!)
  await 20 weston_display || { echo "  weston did not start"; return 1; }
  # TLS, which weston offers with the key above: FreeRDP 3 no longer settles on it by itself.
  DISPLAY=$viewer "$rdp_client" /v:127.0.0.1:$port /u:user /p:user /sec:tls /cert:ignore /size:1280x1024 /bpp:32 \
    -grab-keyboard >>"$out/rdp.log" 2>&1 & wms+=($!)
  # What weston logs of a client differs from one version to the next; its background on the
  # viewer does not.
  await 20 weston_shown || { echo "  the RDP client did not show weston"; return 1; }
  export WAYLAND_DISPLAY=wayland-weston
}
# weston gives the keyboard to the window below a closed one only once Xwayland lets the closed
# window's surface go, a second after it, and once weston's fade of it ends: 1.9 to 2.0 s here,
# the same for any X11 client's window.
keyboard_back() { settle 2.5; }

# GNOME's compositor, headless on a virtual monitor, with its Xwayland and PipeWire beside it:
# keys from its own virtual keyboard and pictures from its screen cast, through its remote-desktop
# and screen-cast D-Bus interfaces (MutterInput.py, a co-process), so that input goes where its
# focus sends it.
server_packages="xwayland dbus mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good python3-gi gir1.2-glib-2.0"
server_tools=(Xwayland pipewire wireplumber gst-launch-1.0 /usr/bin/python3)
server_modules=(gi)
server_session=dbus server_wayland=yes

mutter_ready() {
  display=$(grep -o 'Using public X11 display :[0-9]*' "$out/wm.log" | grep -o ':[0-9]*$') && [ -n "$display" ] &&
    gdbus introspect --session --dest org.gnome.Mutter.RemoteDesktop --object-path /org/gnome/Mutter/RemoteDesktop >/dev/null 2>&1
}
start_server() {
  runtime_dir
  pipewire >>"$out/pipewire.log" 2>&1 & wms+=($!)
  # WirePlumber, which links the screen cast to its reader, tries PipeWire once and gives up:
  # on a busy machine PipeWire may not listen yet.
  await 20 test -S "$XDG_RUNTIME_DIR/pipewire-0" || { echo "  pipewire did not start"; return 1; }
  wireplumber >>"$out/pipewire.log" 2>&1 & wms+=($!)
  mutter --wayland --headless --virtual-monitor 1280x1024 >"$out/wm.log" 2>&1 & wms+=($!)
  await 20 mutter_ready || { echo "  mutter did not start"; return 1; }
  export XAUTHORITY; XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
  export WAYLAND_DISPLAY=wayland-0
  coproc MUTTER { exec /usr/bin/python3 "$here/servers/MutterInput.py" 2>>"$out/input.log"; }
  wms+=($MUTTER_PID)
  local reply=""
  read -r -t 30 reply <&"${MUTTER[0]}"
  [ "$reply" = ok ] || { echo "  mutter's keyboard and screen did not start: $reply $(cat "$out/input.log")"; return 1; }
}
mutter_input() { # mutter_input COMMAND...: one command to MutterInput.py, and its answer
  local reply=""
  echo "$*" >&"${MUTTER[1]}"
  read -r -t 30 reply <&"${MUTTER[0]}"
  [ "$reply" = ok ] || { echo "  mutter: $*: $reply"; return 1; }
}
key() { local k; for k in "$@"; do mutter_input key "$k"; sleep 0.05; done; }
shot() { mutter_input shot "$out/$2.png"; }
# Mutter's virtual keyboard sends evdev codes, read as a US keyboard's.
layout() { :; }

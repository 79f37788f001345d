# For a compositor that draws into a window or a remote-desktop client on an Xvfb of the suite's
# own, the user's screen: keys typed there reach the compositor's seat, and its picture is what
# the compositor shows.
start_viewer() {
  screen_size=1280x1024x24 start_xvfb || return 1
  viewer=$display display=""
}
key() { DISPLAY=$viewer xdotool key --delay 50 "$@"; }
shot() { DISPLAY=$viewer import -window root "$out/$2.png" 2>/dev/null; }
layout() { setxkbmap -display "$viewer" "$1"; }

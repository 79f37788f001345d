#!/usr/bin/env bash
# One scenario of the Windows build under wine, on an X server of its own, bare or under a window
# manager, in a throw-away wine prefix into which the zip users download is unpacked:
#   WindowsTest.sh BUILD-DIR ZIP OUT-DIR WM SCENARIO
# WM is none or a window manager's command (openbox); the scenarios are in Scenarios.sh beside
# this file. wine's exit codes are not to be trusted (a missing DLL, a 32-bit program, a box
# without a display all "succeed"), so every check reads a marker line, a window or a picture.
# Exits 77 (skipped) where the scenario checked nothing.
set -u
build=$(cd "$1" && pwd)
zip=$(realpath "$2")
out=$3
wm=$4
scenario=$5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out" && mkdir -p "$out"
. "$here/../scripts/Checks.sh"
. "$here/Scenarios.sh"

for tool in wine wineserver Xvfb xdotool xprop import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (make test-windows installs it)"; exit 77; }
done
[ "$wm" = none ] || command -v "$wm" >/dev/null || { echo "skipped: $wm is not installed"; exit 77; }
[ -f "$zip" ] || { echo "FAIL: no zip at $zip (make windows-zip makes it)"; exit 1; }

# The prefix (some 700 MB) in the build tree, which has the room a tmpfs /tmp may lack.
export WINEPREFIX=$out/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
cleanup() {
  wineserver -k >/dev/null 2>&1
  stop_servers
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
xvfb_log=$out/xvfb.log
start_xvfb || exit 1
export DISPLAY=$display
if [ "$wm" != none ]; then
  start_window_manager "$wm" || exit 1
fi

# A persistent wineserver, started apart from any pipe, and one warm-up run to make the prefix.
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c echo ready >"$out/warmup.txt" 2>&1 </dev/null

echo "[wine, $wm] $scenario"
through "scenario_$scenario"
end_run

#!/usr/bin/env bash
# The Windows build under wine, on an X server of its own and in a throw-away wine prefix:
#   WindowsTest.sh BUILD-DIR [ZIP]
# With the zip users download, the program runs end to end from it, unpacked into the prefix.
# wine's exit codes are not to be trusted (a missing DLL, a 32-bit program, a box without a
# display all "succeed"), so every test is judged by a marker line or a window it leaves.
set -u
build=$(cd "$1" && pwd)
zip=${2:+$(realpath "$2")}
out=$build/windows-test
mkdir -p "$out"
. "$(dirname "$0")/../shell/Checks.sh"

export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d)
cleanup() {
  wineserver -k >/dev/null 2>&1
  stop_servers
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
xvfb_log=$out/xvfb.log
start_xvfb || exit 1
export DISPLAY=$display

# A persistent wineserver, started apart from any pipe, and one warm-up run to make the prefix.
started=$SECONDS
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c echo ready >"$out/warmup.txt" 2>&1 </dev/null
echo "wine prefix made in $((SECONDS - started)) s ($(du -sh "$WINEPREFIX" | cut -f1))"

marker() { [ -f "$1" ] && tr -d "\r" <"$1" | grep -q "$2"; }
wait_marker() { # wait_marker FILE PATTERN SECONDS
  await "$3" marker "$1" "$2" || { echo "($(tr -d '\r' <"$1" 2>/dev/null | tr '\n' '|'))"; return 1; }
}
# Without a window manager nothing gives a new window the focus: the test does.
press() { xdotool windowfocus "$1" 2>/dev/null; sleep 0.3; xdotool key "${@:2}"; }

echo "[wine] the binding, the floating-point masking and the processors"
wine "$build/tests/windows/WindowsPlatformTests.exe" >"$out/platform.txt" 2>&1 </dev/null
tr -d '\r' <"$out/platform.txt" | grep -E '^filled|^\[  (PASSED|FAILED)' | sed 's/^/  /'
check "the platform tests pass" marker "$out/platform.txt" '^\[  PASSED  \] [0-9]* tests\?\.'
check "and none fails" lacks "$(tr -d '\r' <"$out/platform.txt")" '^\[  FAILED  \]'

echo "[wine] the message box"
probe=$build/tests/windows/MessageBoxProbe.exe
for answer in Return:Yes n:No; do
  wine "$probe" yesno "Start FullScreen" "Would You Like To Run In FullScreen Mode?" >"$out/box.txt" 2>&1 </dev/null &
  job=$!
  box=$(wait_window "Start FullScreen" 15) && press "$box" "${answer%%:*}"
  check "the question answered with ${answer%%:*} says ${answer##*:}" wait_marker "$out/box.txt" "^ANSWER ${answer##*:}\$" 10
  wait $job
done
wine "$probe" ok "Information" 'S - toggle smooth shading,\nW - toggle wireframe mode\nMinus sign - // decrease grid size / resolution\nPlus sign - // increase grid size / resolution' >"$out/box.txt" 2>&1 </dev/null &
job=$!
if box=$(wait_window "Information" 15); then
  sleep 0.5
  import -window root "$out/help-box.png" 2>/dev/null
  eval "$(xdotool getwindowgeometry --shell "$box")"
  check "the help box is tall enough for four lines" more "$HEIGHT" 80
  press "$box" Return
fi
check "the help box answers OK" wait_marker "$out/box.txt" '^ANSWER OK$' 10
wait $job

program_dir=$build
if [ -n "$zip" ]; then
  echo "[wine] the zip"
  mkdir -p "$WINEPREFIX/drive_c/unpacked" && (cd "$WINEPREFIX/drive_c/unpacked" && cmake -E tar xf "$zip")
  program_dir=$WINEPREFIX/drive_c/unpacked/$(basename "$zip" .zip)
  listing=$(cd "$program_dir" && ls | tr '\n' ' ')
  for binary in metaballs.exe SDL.dll; do
    check "its $binary carries no debug sections" lacks "$(x86_64-w64-mingw32-objdump -h "$program_dir/$binary")" '\.debug'
  done
  sections=$(x86_64-w64-mingw32-objdump -h "$program_dir/metaballs.exe")
  check "metaballs.exe has a resource section" has "$sections" ' \.rsrc '
  resources=$(x86_64-w64-mingw32-strings -n 3 -el "$program_dir/metaballs.exe")
  check "with the application icon, by the name SDL's window class takes" has "$resources" '^SDL_APP$'
  check "and its version" has "$(echo "$resources" | tr '\n' ' ')" 'FileVersion 1\.0 '
  check "it holds one folder with the program, SDL, its licence and the README" \
    is "$listing" "README.txt SDL-COPYING.txt SDL-SOURCE.txt SDL.dll metaballs.exe "
  for f in README.txt SDL-COPYING.txt SDL-SOURCE.txt; do
    check "$f has CR LF line ends" lacks "$(grep -cv $'\r$' "$program_dir/$f")" '^[1-9]'
  done
  check "the README says that no key enlarges the lattice" grep -q 'no key enlarges the lattice' "$program_dir/README.txt"
  check "SDL's licence is the LGPL" grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$program_dir/SDL-COPYING.txt"
  check "version 2.1" grep -q 'Version 2.1' "$program_dir/SDL-COPYING.txt"
fi

echo "[wine] the program end to end"
(cd "$program_dir" && wine ./metaballs.exe >"$out/metaballs.txt" 2>&1 </dev/null; echo "status $?" >"$out/metaballs-status.txt") &
job=$!
if box=$(wait_window "Start FullScreen" 15); then
  press "$box" n
  help=$(wait_window "Information" 15)
  check "No is followed by the help box" test -n "$help"
  [ -n "$help" ] && press "$help" Return
  check "Return dismisses the help box" gone Information 10
  if win=$(wait_window "Metaballs demo by Pell Aldane, ZEFO-SDL version by Tavio Brenn" 15); then
    sleep 2
    import -window "$win" "$out/frame.png" 2>/dev/null
    check "frames are drawn" more "$(lit "$out/frame.png")" 5000
    press "$win" w
    sleep 1
    import -window "$win" "$out/wireframe.png" 2>/dev/null
    check "W draws lines" less "$(lit "$out/wireframe.png")" "$(lit "$out/frame.png")"
    press "$win" s Escape
    check "Escape ends the program with status 0" wait_marker "$out/metaballs-status.txt" '^status 0$' 10
  else
    check "the window appears with its caption" false
  fi
else
  check "the full-screen question appears" false
fi
kill $job 2>/dev/null
wait $job 2>/dev/null

report

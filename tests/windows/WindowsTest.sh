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
passed=0 failed=0
check() {
  if [ "$2" = 0 ]; then echo "  ok: $1"; passed=$((passed + 1)); else echo "  FAIL: $1 ${3:-}"; failed=$((failed + 1)); fi
}

export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d)
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$fifo" >"$out/xvfb.log" 2>&1 &
server=$!
read -r -t 10 number <"$fifo"
rm -f "$fifo"
export DISPLAY=":$number"
cleanup() {
  wineserver -k >/dev/null 2>&1
  kill "$server" 2>/dev/null
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# A persistent wineserver, started apart from any pipe, and one warm-up run to make the prefix.
started=$SECONDS
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c echo ready >"$out/warmup.txt" 2>&1 </dev/null
echo "wine prefix made in $((SECONDS - started)) s ($(du -sh "$WINEPREFIX" | cut -f1))"

marker() { [ -f "$1" ] && tr -d "\r" <"$1" | grep -q "$2"; }
wait_marker() { # wait_marker FILE PATTERN SECONDS
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do marker "$1" "$2" && return 0; sleep 0.2; done
  return 1
}
wait_window() { # prints the id of the visible window named exactly $1
  local deadline=$((SECONDS + ${2:-15})) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
gone() { # the visible window named exactly $1 goes within $2 seconds
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}
# Without a window manager nothing gives a new window the focus: the test does.
press() { xdotool windowfocus "$1" 2>/dev/null; sleep 0.3; xdotool key "${@:2}"; }
lit() { convert "$1" -fill white +opaque black -fill black -opaque black -format '%[fx:int(mean*w*h)]' info:; }

echo "[wine] the binding, the floating-point masking and the processors"
wine "$build/tests/windows/WindowsPlatformTests.exe" >"$out/platform.txt" 2>&1 </dev/null
tr -d '\r' <"$out/platform.txt" | grep -E '^filled|^\[  (PASSED|FAILED)' | sed 's/^/  /'
check "all platform tests pass" "$(marker "$out/platform.txt" '^\[  PASSED  \] 4 tests\.'; echo $?)"

echo "[wine] the message box"
probe=$build/tests/windows/MessageBoxProbe.exe
for answer in Return:Yes n:No; do
  wine "$probe" yesno "Start FullScreen" "Would You Like To Run In FullScreen Mode?" >"$out/box.txt" 2>&1 </dev/null &
  job=$!
  box=$(wait_window "Start FullScreen") && press "$box" "${answer%%:*}"
  check "the question answered with ${answer%%:*} says ${answer##*:}" \
    "$(wait_marker "$out/box.txt" "^ANSWER ${answer##*:}\$" 10; echo $?)" "($(tr -d '\r' <"$out/box.txt"))"
  wait $job
done
wine "$probe" ok "Information" 'S - toggle smooth shading,\nW - toggle wireframe mode\nMinus sign - // decrease grid size / resolution\nPlus sign - // increase grid size / resolution' >"$out/box.txt" 2>&1 </dev/null &
job=$!
if box=$(wait_window "Information"); then
  sleep 0.5
  import -window root "$out/help-box.png" 2>/dev/null
  eval "$(xdotool getwindowgeometry --shell "$box")"
  check "the help box is tall enough for four lines" "$([ "$HEIGHT" -gt 80 ]; echo $?)" "(${WIDTH}x$HEIGHT)"
  press "$box" Return
fi
check "the help box answers OK" "$(wait_marker "$out/box.txt" '^ANSWER OK$' 10; echo $?)"
wait $job

program_dir=$build
if [ -n "$zip" ]; then
  echo "[wine] the zip"
  mkdir -p "$WINEPREFIX/drive_c/unpacked" && (cd "$WINEPREFIX/drive_c/unpacked" && cmake -E tar xf "$zip")
  program_dir=$WINEPREFIX/drive_c/unpacked/$(basename "$zip" .zip)
  listing=$(cd "$program_dir" && ls | tr '\n' ' ')
  check "it holds one folder with the program, SDL, its licence and the README" \
    "$([ "$listing" = "README.txt SDL-COPYING.txt SDL-SOURCE.txt SDL.dll metaballs.exe " ]; echo $?)" "($listing)"
  check "its text files have CR LF line ends" \
    "$(for f in README.txt SDL-COPYING.txt SDL-SOURCE.txt; do grep -qv $'\r$' "$program_dir/$f" && exit 1; done; echo 0)"
  check "the README says that no key enlarges the lattice" "$(grep -q 'no key enlarges the lattice' "$program_dir/README.txt"; echo $?)"
  check "SDL's licence is the LGPL 2.1" "$(grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$program_dir/SDL-COPYING.txt" && grep -q 'Version 2.1' "$program_dir/SDL-COPYING.txt"; echo $?)"
fi

echo "[wine] the program end to end"
(cd "$program_dir" && wine ./metaballs.exe >"$out/metaballs.txt" 2>&1 </dev/null; echo "status $?" >"$out/metaballs-status.txt") &
job=$!
if box=$(wait_window "Start FullScreen"); then
  press "$box" n
  help=$(wait_window "Information")
  check "No is followed by the help box" "$?"
  [ -n "$help" ] && press "$help" Return
  check "Return dismisses the help box" "$(gone Information 10; echo $?)"
  if win=$(wait_window "Metaballs demo by Pell Aldane, ZEFO-SDL version by Tavio Brenn"); then
    sleep 2
    import -window "$win" "$out/frame.png" 2>/dev/null
    check "frames are drawn" "$([ "$(lit "$out/frame.png")" -gt 5000 ]; echo $?)" "($(lit "$out/frame.png") lit pixels)"
    press "$win" w
    sleep 1
    import -window "$win" "$out/wireframe.png" 2>/dev/null
    check "W draws lines" "$([ "$(lit "$out/wireframe.png")" -lt "$(lit "$out/frame.png")" ]; echo $?)"
    press "$win" s Escape
    check "Escape ends the program with status 0" "$(wait_marker "$out/metaballs-status.txt" '^status 0$' 10; echo $?)" \
      "($(cat "$out/metaballs-status.txt" 2>/dev/null))"
  else
    check "the window appears with its caption" 1
  fi
else
  check "the full-screen question appears" 1
fi
kill $job 2>/dev/null
wait $job 2>/dev/null

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]

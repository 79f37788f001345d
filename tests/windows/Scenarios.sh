# The Windows suite's scenarios, sourced by WindowsTest.sh: each a procedure scenario_NAME.
# tests/windows/CMakeLists.txt lists which run bare and which under a window manager.

marker() { [ -f "$1" ] && tr -d "\r" <"$1" | grep -q -e "$2"; }
wait_marker() { # wait_marker FILE PATTERN SECONDS
  await "$3" marker "$1" "$2" || { echo "($(tr -d '\r' <"$1" 2>/dev/null | tr '\n' '|'))"; return 1; }
}
# A window manager gives each new window the focus; on a bare server nothing does, so there the
# test gives it to the window the keys are for.
press() { # press WINDOW KEY...
  if [ "$wm" = none ]; then xdotool windowfocus "$1" 2>/dev/null; settle 0.3; fi
  xdotool key "${@:2}"
}
# How much the colour jumps inside the surface, its outline left out, per million pixels of the
# inside: flat-coloured triangle sides (S) raise it many times over.
colour_jumps() {
  convert "$out/$1.png" -colorspace gray \( -clone 0 -threshold 0 -morphology Erode Disk:4 \) \
    \( -clone 0 -define convolve:scale='!' -bias 50% -morphology Convolve Laplacian:0 -evaluate subtract 50% -evaluate abs 0 \) \
    \( -clone 2 -clone 1 -compose multiply -composite \) -delete 0,2 -format '%[fx:mean*w*h] ' info: |
    awk '{ printf "%d", ($1 > 0 ? $2 * 1000000 / $1 : 0) }'
}

# Pictures judged apart from where the moving balls stand: the percentage of the surface's outline
# that its pixels fill (a filled surface all of it, lines far less), and the gaps between lines,
# one for each triangle big enough to show one (fewer on a coarser lattice).
lit_and_closed() { convert "$out/$1.png" -fill white +opaque black -format '%[fx:int(mean*w*h)] ' -write info: \
  -morphology Close Disk:4 -format '%[fx:int(mean*w*h)]' info:; }
coverage() { lit_and_closed "$1" | awk '{ printf "%d", ($2 > 0 ? $1 * 100 / $2 : 0) }'; }
# A filled surface fills nearly all of its outline; lines leave much of it open.
filled() { more "$(coverage "$1")" 94; }
lines() { less "$(coverage "$1")" 80; }
gaps() {
  convert "$out/$1.png" -fill white +opaque black \( +clone -morphology Close Disk:4 \) -compose difference -composite \
    -threshold 50% -define connected-components:verbose=true -define connected-components:area-threshold=2 \
    -connected-components 4 info: 2>/dev/null | grep -c 'gray(255)\|srgb(255,255,255)'
}

# The zip unpacked below C:\ at DIR (default: unpacked); sets program_dir.
unpack() {
  local dir=$WINEPREFIX/drive_c/${1:-unpacked}
  mkdir -p "$dir" && (cd "$dir" && cmake -E tar xf "$zip")
  program_dir=$dir/$(basename "$zip" .zip)
}
# The program started from program_dir, with the environment given (NAME=VALUE...).
launch() {
  rm -f "$out/status.txt"
  (cd "$program_dir" && env "$@" wine ./metaballs.exe >"$out/metaballs.txt" 2>&1 </dev/null
    echo "status $?" >"$out/status.txt") &
  job=$!
}
ended_with_0() { wait_marker "$out/status.txt" '^status 0$' 10; }
finish() { kill "$job" 2>/dev/null; wineserver -k >/dev/null 2>&1; wait "$job" 2>/dev/null; }
# From program_dir through the question (answered by ANSWER) and the help box; sets win.
start() { # start ANSWER [NAME=VALUE...]
  launch "${@:2}"
  answer "$1" && past_help || { finish; return 1; }
}
# Escape to the program's window, which must end with status 0.
escape_ends_it() {
  press "$win" Escape
  check "Escape ends it with status 0" ended_with_0
  finish
}

# Answers the question with a key, or a click on Yes or No where the buttons stand in wine's box.
answer() { # answer KEY|click-Yes|click-No
  local box X Y WIDTH HEIGHT
  box=$(wait_window "Start FullScreen" 20) || { check "the full-screen question appears" false; return 1; }
  settle 0.5
  case $1 in
    click-*)
      place "$box"
      local x=$((X + WIDTH / 2 - 34)) y=$((Y + HEIGHT - 22))
      [ "$1" = click-No ] && x=$((X + WIDTH / 2 + 34))
      xdotool mousemove "$x" "$y" click 1 ;;
    *) press "$box" "$1" ;;
  esac
}
# After the question, the help box dismissed by Return; sets win, the program's window.
past_help() {
  local help
  help=$(wait_window "Information" 20) || { check "the help box appears" false; return 1; }
  settle 0.5
  press "$help" Return
  gone Information 10 >/dev/null || { check "Return dismisses the help box" false; return 1; }
  win=$(wait_window "$caption" 15) || { check "the window appears with its caption" false; return 1; }
  settle 2
}
full_screen() { is "$(geometry "$win")" "${screen_width}x$screen_height"; }

scenario_unit() {
  local test name
  for test in "$build"/tests/unit/*Tests.exe; do
    name=$(basename "$test" .exe)
    (cd "$(dirname "$test")" && wine "./$name.exe" >"$out/$name.txt" 2>&1 </dev/null)
    tr -d '\r' <"$out/$name.txt" | grep -E '^filled|^\[  (PASSED|FAILED)' | sed "s/^/  $name: /"
    check "$name passes" marker "$out/$name.txt" '^\[  PASSED  \] [0-9]* tests\?\.'
    check "and none of its tests fails" is "$(tr -d '\r' <"$out/$name.txt" | grep -c '^\[  FAILED  \]')" 0
  done
}

scenario_boxes() {
  local probe=$build/tests/unit/MessageBoxProbe.exe answer job box
  for answer in Return:Yes y:Yes n:No; do
    wine "$probe" yesno "Start FullScreen" "Would You Like To Run In FullScreen Mode?" >"$out/box.txt" 2>&1 </dev/null &
    job=$!
    box=$(wait_window "Start FullScreen" 20) && press "$box" "${answer%%:*}"
    check "the question answered with ${answer%%:*} says ${answer##*:}" wait_marker "$out/box.txt" "^ANSWER ${answer##*:}\$" 10
    wait $job
  done
  wine "$probe" ok "Information" 'S - toggle smooth shading,\nW - toggle wireframe mode\nMinus sign - // decrease grid size / resolution\nPlus sign - // increase grid size / resolution' >"$out/box.txt" 2>&1 </dev/null &
  job=$!
  if box=$(wait_window "Information" 20); then
    settle 0.5
    place "$box"
    check "the help box is tall enough for four lines" more "$HEIGHT" 80
    press "$box" Return
  fi
  check "the help box answers OK" wait_marker "$out/box.txt" '^ANSWER OK$' 10
  wait $job
}

scenario_zip() {
  unpack
  local listing sections resources binary f
  listing=$(cd "$program_dir" && ls | tr '\n' ' ')
  check "it holds one folder with the program, SDL, its licence and the README" \
    is "$listing" "README.txt SDL-COPYING.txt SDL-SOURCE.txt SDL.dll metaballs.exe "
  for binary in metaballs.exe SDL.dll; do
    check "its $binary carries no debug sections" lacks "$(x86_64-w64-mingw32-objdump -h "$program_dir/$binary")" '\.debug'
  done
  sections=$(x86_64-w64-mingw32-objdump -h "$program_dir/metaballs.exe")
  check "metaballs.exe has a resource section" has "$sections" ' \.rsrc '
  resources=$(x86_64-w64-mingw32-strings -n 3 -el "$program_dir/metaballs.exe")
  check "with the application icon, by the name SDL's window class takes" has "$resources" '^SDL_APP$'
  check "and its version" has "$(echo "$resources" | tr '\n' ' ')" 'FileVersion 1\.0 '
  local manifest
  manifest=$(x86_64-w64-mingw32-strings -n 8 "$program_dir/metaballs.exe" | sed -n '/<assembly/,/<\/assembly>/p')
  check "and its manifest: the themed Common Controls 6" has "$manifest" 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'
  check "Windows 7 to 11 as supported systems" is "$(grep -c '<supportedOS Id=' <<<"$manifest")" 4
  check "and per-monitor DPI awareness" has "$manifest" '<dpiAwareness[^>]*>PerMonitorV2'
  for f in README.txt SDL-COPYING.txt SDL-SOURCE.txt; do
    check "$f has CR LF line ends" lacks "$(grep -cv $'\r$' "$program_dir/$f")" '^[1-9]'
  done
  check "the README says that no key enlarges the lattice" grep -q 'no key enlarges the lattice' "$program_dir/README.txt"
  check "SDL's licence is the LGPL" grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$program_dir/SDL-COPYING.txt"
  check "version 2.1" grep -q 'Version 2.1' "$program_dir/SDL-COPYING.txt"
}

# Each answer of the question in a start of its own: its default key, Y, N and the mouse.
scenario_question() {
  unpack
  local how want
  for how in Return:full y:full n:window click-Yes:full click-No:window; do
    want=${how##*:}
    start "${how%%:*}" || continue
    if [ "$want" = full ]; then
      check "${how%%:*} at the question gives the full screen" full_screen
    else
      check "${how%%:*} at the question gives a 640 x 480 window" is "$(geometry "$win")" 640x480
    fi
    escape_ends_it
  done
}

# The default answer: the help box above the full-screen surface, then the scene on screen and
# the keys reaching it, with no test giving the window the focus.
scenario_fullscreen() {
  unpack
  launch
  answer Return || { finish; return; }
  local help
  if help=$(wait_window "Information" 20); then
    settle 1
    # Under a window manager SDL has minimized it by now: the box took its activation.
    if [ "$wm" = none ]; then
      win=$(wait_window "$caption" 5)
      check "the full-screen surface is there behind the help box" full_screen
    fi
    import -window root "$out/help.png" 2>/dev/null
    local X Y WIDTH HEIGHT
    place "$help"
    convert "$out/help.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/help-box.png"
    check "the help box is seen above it" more "$(lit "$out/help-box.png")" $((WIDTH * HEIGHT / 2))
    press "$help" Return
    check "Return dismisses the help box" gone Information 10
  else
    check "the help box appears" false
  fi
  settle 2
  import -window root "$out/scene.png" 2>/dev/null
  check "after it the scene is on screen" drawn scene
  check "filled" filled scene
  win=$(wait_window "$caption" 5)
  check "in the full-screen window" full_screen
  check "not minimized" lacks "$(xprop -id "$win" _NET_WM_STATE WM_STATE 2>&1)" '_NET_WM_STATE_HIDDEN\|Iconic'
  xdotool key w
  settle 1
  import -window root "$out/lines.png" 2>/dev/null
  check "the first W reaches it: lines" lines lines
  xdotool key Escape
  check "Escape ends it with status 0" ended_with_0
  finish
}

# Windowed: S, W and minus, then Escape.
scenario_window() {
  unpack
  start n || return
  check "No gives a 640 x 480 window" is "$(geometry "$win")" 640x480
  shot "$win" filled
  check "the surface is drawn" drawn filled
  check "filled" filled filled
  press "$win" s; settle 0.5; shot "$win" flat
  check "S colours the triangles' third corners as their second: sides show" \
    more "$(colour_jumps flat)" $(($(colour_jumps filled) * 2))
  press "$win" s; settle 0.5; shot "$win" smooth
  check "S again smooths them" less "$(colour_jumps smooth)" $(($(colour_jumps flat) / 2))
  press "$win" w; settle 0.5; shot "$win" lines
  check "W draws lines" lines lines
  local m; for m in $(seq 20); do xdotool key minus; done
  settle 0.5; shot "$win" coarse
  check "twenty minus make the surface coarser: fewer, larger triangles" less "$(gaps coarse)" $(($(gaps lines) * 7 / 10))
  escape_ends_it
}

# A resize through the window manager's frame in wireframe on a coarse lattice: the scene starts
# over at 31 with the lines kept (wireframe reset without glPolygonMode), then W, W and Escape.
# A bare server has no frame to resize with, and wine 10 does not follow a resize from outside.
scenario_resize() {
  unpack
  start n || return
  press "$win" w
  local m; for m in $(seq 20); do xdotool key minus; done
  settle 0.5; shot "$win" coarse
  local coarse; coarse=$(gaps coarse)
  check "W and twenty minus: coarse lines" lines coarse
  xdotool windowsize "$win" 800 600; settle 2
  check "a resize is followed" is "$(geometry "$win")" 800x600
  shot "$win" resized
  check "and starts the scene over at lattice 31: many more triangles" more "$(gaps resized)" $((coarse * 3 / 2))
  check "the lines stay after it (wireframe reset without glPolygonMode)" lines resized
  press "$win" w; settle 0.5; shot "$win" resized-w
  check "the first W after it keeps them" lines resized-w
  press "$win" w; settle 0.5; shot "$win" resized-filled
  check "the second W fills the surface" filled resized-filled
  escape_ends_it
}

# The window manager's close (openbox: Alt+F4), as a user closes a window.
scenario_close() {
  unpack
  start n || return
  xdotool key alt+F4
  check "closing the window ends it with status 0" ended_with_0
  finish
}

# Unpacked below a folder whose name has spaces and letters beyond ASCII. wine converts such a
# path through the locale, which any desktop session has: without one (env -i) it cannot start
# the program there at all, so the start gives it the one a fresh Debian has.
scenario_odd-path() {
  unpack "Program Files/Métaballs – démo für Ünïcode"
  start n LANG=C.UTF-8 || return
  shot "$win" filled
  check "it runs from there and draws" drawn filled
  escape_ends_it
}

# An OpenGL32.dll in the program's folder that lacks an entry the program calls, and one that is
# no DLL at all. Windows looks in the program's folder first; wine prefers its own unless told.
scenario_broken-gl() {
  local kind text
  for kind in incomplete not-a-dll; do
    unpack "$kind"
    if [ "$kind" = incomplete ]; then
      cp "$build/tests/broken/OpenGL32.dll" "$program_dir/"
      text='^The GL library "OpenGL32.dll" has no entry point gl[A-Za-z0-9]*$'
    else
      echo "not a library" >"$program_dir/OpenGL32.dll"
      text='^Could not load the GL library "OpenGL32.dll" : error 193 .'
    fi
    launch WINEDLLOVERRIDES="$WINEDLLOVERRIDES;opengl32=n" WINEDEBUG=trace+msgbox
    local box
    if box=$(wait_window "Error" 20); then
      settle 0.5
      local said
      said=$(sed -n 's/.*trace:msgbox:MSGBOX_OnInit L"\(.*\)"\r\{0,1\}$/\1/p' "$out/metaballs.txt" | sed 's/\\"/"/g')
      check "$kind: the \"Error\" box names the library and what the loader said" has "$said" "$text"
      check "$kind: no question is asked first" no_window "Start FullScreen"
      press "$box" Return
      check "$kind: OK ends it with status 0" ended_with_0
    else
      check "$kind: the \"Error\" box appears" false
    fi
    finish
  done
}

# The program's own process in this run's prefix: other runs may have theirs beside it.
program_process() {
  local p
  for p in $(pgrep -x metaballs.exe); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done | tail -1
}

# Minimized, the program waits: windowed, minimized by the window manager; full screen, minimized
# by SDL itself when another program's window takes the activation. Restored, it draws again and
# the keys reach it.
scenario_minimized() {
  unpack
  local mode process in_view minimized box probe_job seen
  for mode in window full; do
    start "$([ $mode = window ] && echo n || echo Return)" || continue
    process=$(program_process)
    check "$mode: the program's process is found" test -n "$process"
    cpu_over "$process" 3; in_view=$used
    if [ $mode = window ]; then
      xdotool windowminimize "$win"
    else
      wine "$build/tests/unit/MessageBoxProbe.exe" ok "Elsewhere" "Another program's box" >/dev/null 2>&1 </dev/null &
      probe_job=$!
      box=$(wait_window Elsewhere 20)
    fi
    check "$mode: minimized" await 5 iconic "$win"
    settle 1; cpu_over "$process" 3; minimized=$used
    echo "  $mode: processor time over 3 s: $in_view ms in view, $minimized ms minimized"
    check "$mode: in view the program draws on" more "$in_view" 300
    check "$mode: minimized it uses next to no processor time" less "$minimized" 150
    if [ $mode = full ]; then
      press "$box" Return
      wait "$probe_job"
    fi
    xdotool windowactivate "$win" 2>/dev/null
    check "$mode: restored" await 5 not_iconic "$win"
    # wine 10 leaves the keyboard's focus where it was when the window manager restores a
    # window (wine 8 moves it); a user's click on the window gives it, as this does.
    settle 1; xdotool windowfocus "$win" 2>/dev/null
    settle 1
    seen=$([ $mode = window ] && echo "$win" || echo root)
    shot "$seen" $mode-restored
    check "$mode: the scene is drawn again" filled $mode-restored
    xdotool key w; settle 1
    shot "$seen" $mode-lines
    check "$mode: W reaches it" lines $mode-lines
    escape_ends_it
  done
}

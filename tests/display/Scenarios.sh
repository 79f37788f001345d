# The display suite's scenarios, sourced by DisplayTest.sh: each a procedure scenario_NAME that
# drives the program as a user would and checks what it shows. tests/CMakeLists.txt lists which
# run on which display server.

# Through both boxes into a window; sets win.
start_windowed() {
  launch "$@"
  wait_window "Start FullScreen" >/dev/null || { check "the full-screen question appears" false; return 1; }
  key n
  wait_window "Information" >/dev/null || { check "the help box appears" false; return 1; }
  key Return
  win=$(wait_window "$caption") || { check "the window appears with its caption" false; return 1; }
  settle 1
}

# A full-screen surface among an X server's windows: SDL 1.2's window over the whole screen, or
# SDL 2's full-screen window, which asks for the screen's origin and, with no window manager to
# honour it, stands centred where its window would (only that request tells the two apart).
whole_screen=" ${screen_width}x$screen_height+0+0 "
centred_window=" 640x480+$(((screen_width - 640) / 2))+$(((screen_height - 480) / 2)) "
fullscreen_surface() {
  local tree w; tree=$(DISPLAY=$display xwininfo -root -tree)
  grep -q "$whole_screen" <<<"$tree" && { echo "(a window over the whole screen)"; return 0; }
  w=$(grep -o "0x[0-9a-f]* \"Metaballs demo.*$centred_window" <<<"$tree" | cut -d' ' -f1)
  [ -n "$w" ] && DISPLAY=$display xprop -id "$w" WM_NORMAL_HINTS | grep -q 'user specified location: 0, 0' &&
    { echo "(SDL 2's full-screen window $w)"; return 0; }
  echo "(no full-screen window in: $(tr '\n' '|' <<<"$tree"))"; return 1
}
no_fullscreen_surface() { local said; said=$(fullscreen_surface) || return 0; echo "$said"; return 1; }

# The first $1 processors this shell may use, as taskset's list.
first_processors() {
  taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | head -n "$1" | paste -sd,
}

# A windowed frame at a frozen clock, W's lines and the picture after a resize to 800 x 600, as
# PREFIX-filled, PREFIX-lines and PREFIX-resized, on the processors that pinned allows.
reference_pictures() { # reference_pictures PREFIX
  start_windowed LD_PRELOAD="$frozen" || return 1
  # On one processor under an emulator the help box can still be closing.
  gone Information 10; settle 1
  shot "$win" "$1-filled"
  key w; settle; shot "$win" "$1-lines"
  key w; DISPLAY=$display xdotool windowsize "$win" 800 600; settle 1
  shot "$win" "$1-resized"
  key Escape; wait_exit 3
}

scenario_window() {
  begin "window, keys and resize"
  start_windowed LD_PRELOAD="$frozen" || return
  check "No gives a 640 x 480 window" is "$(geometry "$win")" 640x480
  check "the window is resizable" lacks "$(DISPLAY=$display xprop -id "$win" WM_NORMAL_HINTS)" 'maximum size'
  shot "$win" filled
  local filled; filled=$(lit_shot filled)
  check "the surface is drawn" drawn filled
  key w; settle; shot "$win" lines
  check "W, with no click first, draws lines" more "$(lit_shot lines)" 500
  check "lines light fewer pixels than the filled surface" less "$(lit_shot lines)" "$filled"
  key w; settle; shot "$win" filled2
  check "W again fills" same filled filled2
  key equal KP_Add; settle; shot "$win" equal
  check "= and keypad + change nothing" same filled equal
  layout de
  key plus; settle; shot "$win" plus
  check "+ changes the mesh" changed filled plus
  key minus; settle; shot "$win" minus
  check "- takes it back" same filled minus
  key minus; settle; shot "$win" minus2
  check "- again changes the mesh" changed filled minus2
  layout us
  DISPLAY=$display xdotool windowsize "$win" 800 600; settle 1
  shot "$win" resized
  check "a resize is followed" is "$(geometry "$win")" 800x600
  check "and drawn" drawn resized
  local start took; start=$(date +%s%N); key Escape
  wait_exit 3; took=$((($(date +%s%N) - start) / 1000000))
  check "Escape ends with status 0" ended_with_0
  check "within a second" less "$took" 1000
}

# On one processor every frame runs on the GL thread alone; on exactly two a thread is kept on
# each. Either way the pictures are those drawn on every processor.
scenario_processors() { # scenario_processors COUNT
  local count=$1 usable
  begin "$count processor(s): the same pictures as on every processor, resized too"
  usable=$(first_processors "$count")
  if [ "$(echo "$usable" | tr ',' '\n' | wc -l)" != "$count" ]; then
    echo "  skipped: this machine lets the program use fewer than $count processors"; return
  fi
  reference_pictures all || return
  pinned=(taskset -c "$usable")
  reference_pictures "on-$count"
  pinned=()
  check "the picture equals the one drawn on every processor" same all-filled "on-$count-filled"
  check "W still draws the same lines" same all-lines "on-$count-lines"
  check "after a resize, the same picture" same all-resized "on-$count-resized"
  check "Escape ends it with status 0" ended_with_0
}
scenario_one-processor() { scenario_processors 1; }
scenario_two-processors() { scenario_processors 2; }

scenario_focus() {
  begin "the focus comes back to the window after the boxes, five starts in a row"
  local run
  for run in 1 2 3 4 5; do
    start_windowed LD_PRELOAD="$frozen" || break
    shot "$win" focus-before; key w; settle; shot "$win" focus-after
    check "start $run: a plain W reaches the program" changed focus-before focus-after
    key Escape; wait_exit 3
    check "start $run: a plain Escape ends it with status 0" ended_with_0
  done
}

scenario_close() {
  begin "closing the window"
  start_windowed || return
  DISPLAY=$display helper "$sendclose" "$win" $server_close
  wait_exit 3
  check "a close request ($server_close) ends with status 0" ended_with_0
}

scenario_held-escape() {
  begin "held Escape with no key-down event"
  # Escape goes down on the help box, which it dismisses; the main window only ever sees it held.
  launch
  if wait_window "Start FullScreen" >/dev/null && key n && wait_window "Information" >/dev/null; then
    DISPLAY=$display xdotool keydown Escape
    wait_exit 3
    DISPLAY=$display xdotool keyup Escape
    check "a held Escape ends the program with status 0" ended_with_0
  else
    check "the boxes appear" false
  fi
}

scenario_boxes() {
  begin "the boxes answer keyboard, mouse and close requests, and carry the program's identity"
  launch LD_PRELOAD="$frozen"
  local q h boxclass icon
  q=$(wait_window "Start FullScreen") || { check "the full-screen question appears" false; return; }
  check "the question carries the program's process id" is "$(property "$q" _NET_WM_PID)" "$pid"
  check "and the machine's name" is "$(property "$q" WM_CLIENT_MACHINE)" "\"$(uname -n)\""
  boxclass=$(property "$q" WM_CLASS)
  # A question with no Cancel offers no close button, where the window manager follows the Motif
  # hints; where it does not, the close request stays ignored (below).
  [ "$server_motif" = yes ] && check "the window manager offers the question no close" \
    lacks "$(property "$q" _NET_WM_ALLOWED_ACTIONS)" _NET_WM_ACTION_CLOSE
  DISPLAY=$display helper "$sendclose" "$q" $server_close; settle 0.5
  check "a close request ($server_close) does not dismiss the question" wait_window "Start FullScreen" 1
  key Tab Return
  h=$(wait_window "Information")
  check "Tab then Return answers No: a window" test -n "$h"
  [ "$server_motif" = yes ] && check "but offers the help box its close" \
    has "$(property "$h" _NET_WM_ALLOWED_ACTIONS)" _NET_WM_ACTION_CLOSE
  settle 0.5; shot root help-over-window
  check "the help box is above the program's window" box_visible help-over-window "$h"
  DISPLAY=$display helper "$sendclose" "$h" $server_close
  check "a close request ($server_close) dismisses the help box" gone Information 3
  win=$(wait_window "$caption")
  check "the program runs in a 640 x 480 window" is "$(geometry "$win")" 640x480
  check "and no full-screen surface" no_fullscreen_surface
  check "the boxes have the window's class" is "$boxclass" "$(property "$win" WM_CLASS)"
  icon=$(DISPLAY=$display xprop -id "$win" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | cut -d, -f1-2)
  check "the window has the application icon" has "$icon" '^\(16,16\|32,32\|48,48\|64,64\)$'
  key Escape; wait_exit 3
  check "status 0" ended_with_0
  finish
  launch LD_PRELOAD="$frozen"
  wait_window "Start FullScreen" >/dev/null || { check "the full-screen question appears again" false; return; }
  key Return
  wait_window "Information" >/dev/null && key Return
  settle 1
  check "Return alone at the question answers Yes: a full-screen surface" fullscreen_surface
  key Escape; wait_exit 3
}

# Full screen on every display server: the help box shows above the surface, and is dismissed by
# a click where the suite has the pointer, else by Return; then the keys reach the program.
scenario_fullscreen() {
  begin "full screen: the help box above it, dismissed, then the keys reach the program"
  shot root desktop
  launch LD_PRELOAD="$frozen"
  local h
  wait_window "Start FullScreen" >/dev/null || { check "the full-screen question appears" false; return; }
  key y
  h=$(wait_window "Information") || { check "the help box appears above the full-screen surface" false; return; }
  settle 0.8
  check "the help box shows above the full-screen surface" await 5 box_shown fullscreen-help "$h"
  place "$h"
  # A compositor's window manager places a dialog where it will.
  [ "$server_wayland" != yes ] && check "the help box is centred" \
    within $((screen_width / 2 - 12)) $((screen_width / 2 + 12)) $((X + WIDTH / 2)) "(at $X,$Y)"
  if [ "$server_pointer" = yes ]; then
    DISPLAY=$display xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 24)) click 1
    check "a click on OK dismisses it" gone Information 3
  else
    key Return
    check "Return dismisses it" gone Information 3
  fi
  keyboard_back
  settle 1
  shot root fullscreen
  check "the surface is drawn full screen" drawn fullscreen
  # A compositor's desktop is not black: the surface must also be more than the desktop.
  check "and it is not the desktop behind it" changed desktop fullscreen
  if [ "$server_wayland" != yes ] && [ "$sdl" = classic ]; then
    check "a full-screen window covers the screen" has "$(DISPLAY=$display xwininfo -root -tree)" "$whole_screen"
  elif [ "$server_wayland" != yes ] && [ "$server_manager" != yes ]; then
    # With no window manager to ask, SDL 2 centres its full-screen window on the screen.
    check "the full-screen window is centred" has "$(DISPLAY=$display xwininfo -root -tree)" \
      "Metaballs demo.*$centred_window"
  fi
  shot root fullscreen-before; key w; settle; shot root fullscreen-after
  check "the full-screen program has the keyboard again: W" changed fullscreen-before fullscreen-after
  key Escape; wait_exit 3
  check "Escape reaches the full-screen program: status 0" ended_with_0
}

scenario_x-errors() {
  begin "X errors inside a box"
  launch PROVOKE_X_ERROR=stray LD_PRELOAD="$provoke"
  if wait_window "Start FullScreen" >/dev/null; then
    key n
    check "after an X error in the question, it still takes its answer" wait_window Information
    key Return
    check "and the program runs" wait_window "$caption"
    key Escape; wait_exit 3
    check "status 0" ended_with_0
  else
    check "the question appears despite the error" fails "($(stderr_text))"
  fi
  finish
  launch PROVOKE_X_ERROR=own LD_PRELOAD="$provoke"
  if wait_window "$caption" >/dev/null; then
    settle 1  # the help box follows the window
    local text; text=$(cat "$out/stderr.txt")
    check "boxes that cannot be shown go to standard error: the question, on one line" has "$text" \
      '^Start FullScreen: Would You Like To Run In FullScreen Mode?$'
    check "and the help box's" has "$text" '^W - toggle wireframe mode$'
    check "the help box's whole text, its title on the first line, every line after it" \
      is "$(grep -A3 '^Information: ' <<<"$text")" "$(printf '%s\n' "Information: S - toggle smooth shading," \
        "W - toggle wireframe mode" "Minus sign - // decrease grid size / resolution" \
        "Plus sign - // increase grid size / resolution")"
    check "and take the default answer: full screen" fullscreen_surface
    settle 1
  else
    check "the program runs when no box can be shown" fails "($(stderr_text))"
  fi
}

# Each arrangement of two monitors, as xrandr --setmonitor sets them on one screen: the screen's
# size, the primary monitor and the other. The box belongs on the primary one wherever it lies.
monitor_arrangements=(
  "2560x1024 1280x1024+1280+0 1280x1024+0+0 right of the other"
  "2560x1024 1280x1024+0+0 1280x1024+1280+0 left of the other"
  "1280x2048 1280x1024+0+1024 1280x1024+0+0 below the other"
  "1280x2048 1280x1024+0+0 1280x1024+0+1024 above the other"
  "2944x1080 1024x768+1920+312 1920x1080+0+0 smaller, right of a larger one"
  "2200x1400 1280x1024+600+300 600x800+0+0 at an origin of its own"
)
scenario_monitors() {
  begin "two monitors: each box centred on the primary one, wherever it lies"
  local arrangement size primary other where q h
  for arrangement in "${monitor_arrangements[@]}"; do
    read -r size primary other where <<<"$arrangement"
    screen_size=${size}x24 start_server || return
    # Sizes in millimetres do not matter here; xrandr wants them.
    DISPLAY=$display xrandr --setmonitor other "$(mm_geometry "$other")" none >/dev/null 2>&1
    DISPLAY=$display xrandr --setmonitor '*primary' "$(mm_geometry "$primary")" screen >/dev/null 2>&1
    launch
    if q=$(wait_window "Start FullScreen"); then
      settle 0.3
      check "primary $where: the question is centred on it" centred_on "$primary" "$q"
      key n
      h=$(wait_window "Information") && settle 0.3
      check "primary $where: so is the help box" centred_on "$primary" "$h"
      key Return; wait_window "$caption" >/dev/null; key Escape; wait_exit 3
      check "primary $where: status 0" ended_with_0
    else
      check "primary $where: the question appears" false
    fi
    finish
  done
}
# WIDTHxHEIGHT+X+Y as xrandr --setmonitor takes it, with a size in millimetres.
mm_geometry() { sed -E 's|^([0-9]+)x([0-9]+)|\1/300x\2/300|' <<<"$1"; }
# The window lies inside the monitor WIDTHxHEIGHT+X+Y, its centre within a few pixels of the
# monitor's.
# The window lies inside the area WIDTHxHEIGHT+X+Y; sets mw, mh, mx, my (the area) and at.
inside() { # inside AREA WINDOW
  IFS='x+' read -r mw mh mx my <<<"$1"
  place "$2"
  at="(at $X,$Y ${WIDTH}x$HEIGHT in $1)"
  within "$mx" $((mx + mw)) "$X" "$at" && within "$mx" $((mx + mw)) $((X + WIDTH)) "$at" &&
    within "$my" $((my + mh)) "$Y" "$at" && within "$my" $((my + mh)) $((Y + HEIGHT)) "$at"
}
centred_on() { # centred_on MONITOR WINDOW
  local mw mh mx my at
  inside "$1" "$2" || { DISPLAY=$display xrandr --listactivemonitors | tr '\n' '|'; return 1; }
  within $((mx + mw / 2 - 30)) $((mx + mw / 2 + 30)) $((X + WIDTH / 2)) "$at" &&
    within $((my + mh / 2 - 30)) $((my + mh / 2 + 30)) $((Y + HEIGHT / 2)) "$at"
}

scenario_dpi() {
  begin "the screen's scale: at Xft.dpi 192 the box is twice its size at 96"
  measure_box() { # measure_box DPI: sets box_w, box_h and button_w, the OK button's width
    echo "Xft.dpi: $1" | DISPLAY=$display xrdb -merge
    launch
    wait_window "Start FullScreen" >/dev/null && key n
    local h; h=$(wait_window "Information") && settle 0.5
    place "$h"; box_w=$WIDTH box_h=$HEIGHT
    shot "$h" help-$1
    # The button's face is the only FAFAFA of the box.
    button_w=$(convert "$out/help-$1.png" -fill black +opaque '#FAFAFA' -trim -format '%w' info: 2>/dev/null)
    key Return; wait_window "$caption" >/dev/null; key Escape; wait_exit 3
  }
  measure_box 96; local w96=$box_w h96=$box_h b96=$button_w
  measure_box 192; local w192=$box_w h192=$box_h b192=$button_w
  twice() { within 180 220 $(($2 * 100 / $1)) "% ($1 at 96, $2 at 192)"; }
  check "the box is about twice as wide" twice "$w96" "$w192"
  check "and as high" twice "$h96" "$h192"
  check "so is its button" twice "$b96" "$b192"
  DISPLAY=$display xrdb -remove
}

scenario_failures() {
  begin "failures: no GLX, no GL library, no display"
  local lang answer
  start_server -extension GLX || return
  for lang in unset C.UTF-8; do
    for answer in y n; do
      if [ $lang = unset ]; then
        unset_env=(-u LANG -u LC_ALL -u LANGUAGE -u LC_CTYPE); launch; unset_env=()
      else
        launch LANG=$lang
      fi
      if wait_window "Start FullScreen" >/dev/null; then
        key $answer
        e=$(wait_window "Error")
        check "without GLX (answer $answer, LANG $lang) the first video mode fails with an Error box" test -n "$e"
        # Given the question's window id, a window manager slow to let go of the question
        # showed the Error box in the question's frame, off centre.
        settle 0.3; place "$e"
        check "centred, not where the question stood" \
          within $((screen_width / 2 - 2)) $((screen_width / 2 + 2)) $((X + WIDTH / 2)) "(at $X)"
        key Return; wait_exit 5
        check "and the program ends with status 0" ended_with_0
      else
        check "the full-screen question appears" false
      fi
      finish
    done
  done
  display=$home_display
  launch LD_PRELOAD="$hide" HIDE_LIBRARY=libGL.so.1
  check "without the GL library an Error box comes first" wait_window "Error"
  key Return; wait_exit 5
  check "and the program ends with status 0" ended_with_0
  display="" unset_env=(-u DISPLAY)
  run_program LD_PRELOAD="$hide" HIDE_LIBRARY=libGLU.so.1 2>"$out/stderr.txt" </dev/null
  status=$?
  check "with no display the error goes to standard error, naming the library" has "$(cat "$out/stderr.txt")" \
    '^Error: Could not load the GLU library "libGLU.so.1" : '
  check "status 0" ended_with_0
  run_program SDL_VIDEODRIVER=x11 2>"$out/stderr.txt" </dev/null
  status=$?
  check "SDL unable to start: an Error naming SDL's reason" has "$(cat "$out/stderr.txt")" \
    '^Error: \(Could not initialize SDL\|Unable to create OpenGL screen\) : '
  check "status 0" ended_with_0
}

# In a terminal, as over ssh without X forwarding: the program says why in one line and ends,
# without drawing into the terminal, switching its screen or setting its title.
scenario_terminal() {
  begin "no display, in a terminal: one line, nothing else, status 0"
  command -v script >/dev/null || { echo "  skipped: script is not installed"; return; }
  local how command started took typescript expected
  quote() { printf '%q ' "$@"; }
  for how in unset :199; do
    if [ $how = unset ]; then
      command=$(display="" && unset_env=(-u DISPLAY) && starting=quote run_program)
      expected='Error: Could not initialize SDL : no X display to open a window on: DISPLAY is not set'
    else
      command=$(display=$how && starting=quote run_program)
      expected='Error: Could not initialize SDL : the X display ":199" cannot be opened'
    fi
    started=$SECONDS
    TERM=xterm timeout 20 script -qec "$command" "$out/terminal-$how.txt" </dev/null >/dev/null 2>&1
    status=$? took=$((SECONDS - started))
    # What the terminal received, less script's own first and last lines.
    typescript=$(grep -av '^Script \(started\|done\)' "$out/terminal-$how.txt" | tr -d '\r')
    check "DISPLAY $how: the terminal shows the one line" is "$typescript" "$expected"
    check "DISPLAY $how: and no escape sequence (screen, title, colours)" lacks "$(od -An -c "$out/terminal-$how.txt")" '033'
    check "DISPLAY $how: status 0" ended_with_0
    check "DISPLAY $how: within a few seconds" less "$took" $((5 * slow))
  done
}

# On a Wayland compositor, with input and pictures from the compositor itself: the boxes answered
# by keys, the first W after the help box reaching the program, Escape.
scenario_compositor-window() {
  begin "on the compositor, windowed: the boxes by key, then the keys reach the program"
  shot root desktop
  launch LD_PRELOAD="$frozen"
  wait_window "Start FullScreen" >/dev/null || { check "the full-screen question appears" false; return; }
  key n
  check "n answers the question: the help box" wait_window Information
  key Return
  check "Return dismisses the help box" gone Information 3
  keyboard_back
  settle 0.5; shot root before
  check "the window is drawn on the desktop" changed desktop before
  key w; settle; shot root after
  check "the first W after the help box changes the picture" changed before after
  key Escape; wait_exit 3
  check "Escape ends it with status 0" ended_with_0
}

# Minimized, nobody sees a frame: the program waits instead of drawing, and is back when restored.
scenario_minimized() {
  begin "minimized: next to no processor time; restored, drawn again and keys reach it"
  [ "$server_manager" = yes ] || { echo "  skipped: no window manager to minimize the window"; return; }
  start_windowed || return
  local in_view minimized
  cpu_over "$pid" 3; in_view=$used
  DISPLAY=$display xdotool windowminimize "$win"
  check "the window manager minimizes the window" await 3 iconic "$win"
  settle 1; cpu_over "$pid" 3; minimized=$used
  echo "  processor time over 3 s: $in_view ms in view, $minimized ms minimized"
  check "in view the program draws on" more "$in_view" 300
  check "minimized it uses next to no processor time" less "$minimized" 150
  DISPLAY=$display xdotool windowactivate "$win" 2>/dev/null
  check "restored" await 3 not_iconic "$win"
  settle 1; shot "$win" restored
  check "the scene is drawn again" drawn restored
  cpu_over "$pid" 1
  check "and drawn on" more "$used" 100
  key w; settle; shot "$win" restored-lines
  check "W reaches it" less "$(lit_shot restored-lines)" "$(lit_shot restored)"
  DISPLAY=$display xdotool windowminimize "$win"
  check "minimized again" await 3 iconic "$win"
  settle 0.5
  DISPLAY=$display helper "$sendclose" "$win" $server_close
  wait_exit 3
  check "a close request while minimized ends it with status 0" ended_with_0
}

# The box's pictures, read by colour: the focus ring is the only 3465A4 of a box, a button's
# face at rest the only FAFAFA, its text black on ECECEC.
colour_count() { # colour_count SHOT COLOUR [CROP]: how many pixels of the shot have the colour
  convert "$out/$1.png" ${3:+-crop "$3" +repage} -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(mean*w*h)]' info:
}
# Where the focus ring is: "Yes", "No", "both" or "none", by the halves of the question.
ring_under() {
  local left right half height
  read -r half height <<<"$(identify -format '%[fx:int(w/2)] %h' "$out/$1.png")"
  left=$(colour_count "$1" '#3465A4' "${half}x$height+0+0") right=$(colour_count "$1" '#3465A4' "${half}x$height+$half+0")
  [ "$left" -gt 0 ] && [ "$right" -gt 0 ] && { echo both; return; }
  [ "$left" -gt 0 ] && { echo Yes; return; }
  [ "$right" -gt 0 ] && { echo No; return; }
  echo none
}
# The buttons' faces at rest, as WxH+X+Y inside the box (ImageMagick's bounding box).
faces() { convert "$out/$1.png" -fill black +opaque '#FAFAFA' -format '%@' info:; }
# Sets yes_x, no_x and buttons_y, the buttons' centres on the screen, from the question's shot.
question_buttons() { # question_buttons SHOT WINDOW
  local w h x y
  IFS='x+' read -r w h x y <<<"$(faces "$1")"
  place "$2"
  yes_x=$((X + x + w / 4)) no_x=$((X + x + w * 3 / 4)) buttons_y=$((Y + y + h / 2))
}
# The text's bands: runs of rows with text, above the buttons, each as its first row, its height
# and its width in pixels, one band a line.
text_bands() {
  local top w h x y
  IFS='x+' read -r w h x y <<<"$(faces "$1")"
  # Above the buttons' rings, inside the margin over them.
  top=$((y - 4))
  convert "$out/$1.png" -crop "x$top+0+0" +repage -colorspace gray -threshold 50% -negate "$out/$1-text.png"
  # One byte a row, as the rows' mean: more than none where a row holds text.
  convert "$out/$1-text.png" -scale "1x$top!" -depth 8 gray:- | od -An -v -tu1 | tr -s ' ' '\n' | grep . |
    awk '{ row = NR - 1 } $1 > 0 && !inside { first = row; inside = 1 } $1 == 0 && inside { print first, row - first; inside = 0 }' |
    while read -r first height; do
      echo "$first $height $(convert "$out/$1-text.png" -crop "x$height+0+$first" +repage -format '%@' info: | cut -dx -f1)"
    done
}
# The program's answer to the question, by what follows it: the help box, then full screen (Yes)
# or a window (No).
answered() { # answered Yes|No
  wait_window Information >/dev/null || { echo "(no help box)"; return 1; }
  key Return; settle 1
  if [ "$1" = Yes ]; then fullscreen_surface; else win=$(wait_window "$caption") && no_fullscreen_surface; fi
}
question_stays() { settle 0.5; visible_window "Start FullScreen" >/dev/null && no_window Information; }
caps_lock_on() { DISPLAY=$display xset q | grep -q 'Caps Lock: *on'; }

scenario_box-keys() {
  begin "the box's keys: the ring marks the button Return, Space and Enter answer; Y and N with Shift or Caps Lock"
  local q keys answer
  launch LD_PRELOAD="$frozen"
  q=$(wait_window "Start FullScreen") || { check "the question appears" false; return; }
  settle 0.5; shot "$q" ring-start
  check "at first the ring is under Yes alone" is "$(ring_under ring-start)" Yes
  key Escape w; settle 0.3; shot "$q" ring-ignored
  check "Escape and W leave the question as it is" is "$(question_stays && ring_under ring-ignored)" Yes
  local step=0 move under
  for move in Tab:No shift+Tab:Yes Right:No Left:Yes Down:No Up:Yes Tab:No; do
    step=$((step + 1))
    key "${move%%:*}"; settle 0.3; shot "$q" ring-$step
    under=$(ring_under ring-$step)
    check "${move%%:*} moves the ring under ${move##*:} alone" is "$under" "${move##*:}"
  done
  key Return
  check "Return answers the button the ring marks: No" answered No
  key Escape; wait_exit 3
  finish
  # Each answer in a start of its own: the keys typed at the question, and what they answer.
  for keys in "Tab space:No" "Tab KP_Enter:No" "shift+y:Yes" "shift+n:No" "Caps_Lock y:Yes" "Caps_Lock n:No"; do
    launch LD_PRELOAD="$frozen"
    q=$(wait_window "Start FullScreen") || { check "the question appears" false; finish; continue; }
    settle 0.3
    answer=${keys##*:}
    # shellcheck disable=SC2086
    key ${keys%%:*}
    check "${keys%%:*} answers $answer" answered "$answer"
    caps_lock_on && key Caps_Lock
    key Escape; wait_exit 3
    finish
  done
  # The help box: Escape dismisses it, Y and N do nothing there.
  launch LD_PRELOAD="$frozen"
  wait_window "Start FullScreen" >/dev/null && key n
  if wait_window Information >/dev/null; then
    settle 0.3; key y n; settle 0.5
    check "Y and N leave the help box" visible_window Information
    key Escape
    check "Escape dismisses it" gone Information 3
  else
    check "the help box appears" false
  fi
  wait_window "$caption" >/dev/null; key Escape; wait_exit 3
  check "status 0" ended_with_0
}

scenario_box-pointer() {
  begin "the box's pointer: a press and a release on one button answer it, anything else nothing"
  [ "$server_pointer" = yes ] || { echo "  skipped: the suite has no pointer here"; return; }
  local q
  launch LD_PRELOAD="$frozen"
  q=$(wait_window "Start FullScreen") || { check "the question appears" false; return; }
  settle 0.5; shot "$q" pointer-start
  question_buttons pointer-start "$q"
  local text_y=$((Y + 20)) off_x=$((X - 40))
  DISPLAY=$display xdotool mousemove "$yes_x" "$buttons_y" mousedown 1; settle 0.3; shot "$q" pointer-held
  check "Yes held down is drawn pressed: only No's face is at rest" \
    less "$(faces pointer-held | cut -dx -f1)" $(($(faces pointer-start | cut -dx -f1) * 6 / 10))
  DISPLAY=$display xdotool mousemove "$no_x" "$buttons_y" mouseup 1
  check "pressed on Yes, released on No: no answer" question_stays
  DISPLAY=$display xdotool mousemove "$no_x" "$buttons_y" mousedown 1 mousemove "$no_x" "$text_y" mouseup 1
  check "pressed on No, released off both: no answer" question_stays
  DISPLAY=$display xdotool mousemove "$yes_x" "$text_y" click 1
  check "a click on the text: no answer" question_stays
  DISPLAY=$display xdotool mousemove "$off_x" "$buttons_y" click 1
  check "a click beside the box: no answer" question_stays
  settle 0.3; shot "$q" pointer-after
  check "and both faces are at rest again" within $(($(faces pointer-start | cut -dx -f1) - 2)) \
    $(($(faces pointer-start | cut -dx -f1) + 2)) "$(faces pointer-after | cut -dx -f1)"
  DISPLAY=$display xdotool mousemove "$no_x" "$buttons_y" click 1
  check "a click on No answers No" wait_window Information
  local h w hh fx fy
  if h=$(wait_window Information); then
    settle 0.5; shot "$h" pointer-help
    IFS='x+' read -r w hh fx fy <<<"$(faces pointer-help)"
    place "$h"
    DISPLAY=$display xdotool mousemove $((X + fx + w / 2)) $((Y + fy + hh / 2)) click 1
    check "a click on OK dismisses the help box" gone Information 3
  fi
  win=$(wait_window "$caption") && check "the program runs in a window" no_fullscreen_surface
  key Escape; wait_exit 3
  check "status 0" ended_with_0
}

scenario_box-text() {
  begin "the box's text: a band a line, in order; lines wider than the screen wrap onto it"
  local h bands
  launch LD_PRELOAD="$frozen"
  wait_window "Start FullScreen" >/dev/null && key n
  h=$(wait_window Information) || { check "the help box appears" false; return; }
  settle 0.5; shot "$h" text-help
  bands=$(text_bands text-help)
  check "the help text's four lines have four bands" is "$(wc -l <<<"$bands")" 4
  local w1 w2 w3 w4
  read -r w1 w2 w3 w4 <<<"$(cut -d' ' -f3 <<<"$bands" | paste -sd' ')"
  check "in the text's order: the two short lines, then the longest, then the one a little shorter" \
    test "${w1:-0}" -lt "${w3:-0}" -a "${w2:-0}" -lt "${w3:-0}" -a "${w1:-0}" -lt "${w4:-0}" -a "${w4:-0}" -lt "${w3:-0}"
  local hints; hints=$(DISPLAY=$display xprop -id "$h" WM_NORMAL_HINTS)
  check "the box cannot be resized: its least size is its largest" is "$(sed -n 's/.*minimum size: //p' <<<"$hints")" \
    "$(sed -n 's/.*maximum size: //p' <<<"$hints")"
  key Return; wait_window "$caption" >/dev/null; key Escape; wait_exit 3
  finish
  # GL's library found in a folder some 190 characters deep, and no library: on an 800 x 600
  # screen the reason is wider than the screen.
  local deep=$out/library/a-rather-long-folder-name-01/a-rather-long-folder-name-02/a-rather-long-folder-name-03
  deep=$deep/a-rather-long-folder-name-04/a-rather-long-folder-name-05/a-rather-long-folder-name-06
  mkdir -p "$deep" && echo "no library" >"$deep/libGL.so.1"
  screen_size=800x600x24 start_server || return
  launch LD_LIBRARY_PATH="$deep${sdlpath:+:$sdlpath}"
  local e
  e=$(wait_window Error) || { check "the Error box appears" false; return; }
  settle 0.5; shot "$e" text-error; place "$e"
  check "the Error box lies on the 800 x 600 screen" inside 800x600+0+0 "$e"
  bands=$(text_bands text-error)
  check "its reason wraps onto several lines" more "$(wc -l <<<"$bands")" 2
  check "each inside the box" less "$(cut -d' ' -f3 <<<"$bands" | sort -n | tail -1)" "$WIDTH"
  key Return; wait_exit 5
  check "OK ends it with status 0" ended_with_0
}

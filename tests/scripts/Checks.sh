# The test scripts' common part, sourced by each: checks that count and say why they fail, waits
# with a deadline, an X server of the script's own, and windows waited for by name.
#   check NAME COMMAND...    runs COMMAND: "ok: NAME", or "FAIL: NAME" and what COMMAND printed
#   is ACTUAL EXPECTED, more VALUE THAN, less VALUE THAN, within LOW HIGH VALUE [CONTEXT],
#   has TEXT PATTERN, lacks TEXT PATTERN
#                            commands for check that print what they saw when they fail
#   fails [DETAIL...]        a check's command that fails, printing DETAIL
#   await SECONDS COMMAND... runs COMMAND, in this shell, until it succeeds, for up to SECONDS;
#                            prints what its last run printed, and fails if none succeeded
#   settle [SECONDS]         sleeps a while (0.6 s)
#   start_xvfb [ARGS...]     an Xvfb on a free display, of $screen_size if set, else of
#                            screen_width x screen_height: sets display
#   start_window_manager WM  starts the window manager on $display (its process among the
#                            servers) and waits until it says it runs
#   wait_window NAME [SECONDS]  prints the id of the first visible window named exactly NAME (and
#                            of the class $window_class, where that is set)
#   gone NAME SECONDS        the visible window named NAME closes within the time
#   lit PNG                  the number of pixels of the picture that are not black
#   lit_shot NAME            the same for $out/NAME.png
#   shot WINDOW NAME         the window ("root": the screen) as $out/NAME.png
#   place WINDOW             sets X, Y, WIDTH and HEIGHT: the window's place on the screen,
#                            frame excluded; geometry WINDOW prints WIDTHxHEIGHT
#   cpu_over PID SECONDS     sets used: the processor time, in milliseconds, that the process
#                            (all its threads) uses over the time
#   iconic WINDOW, not_iconic WINDOW  the window manager has the window minimized, or not
#   drawn SHOT               the picture $out/SHOT.png shows a surface: many pixels lit
#   through COMMAND...       runs COMMAND and sets ran_through=yes after it (see below)
#   end_run                  fails where a scenario was cut short, exits 77 (skipped) where
#                            nothing was checked, else reports
#   report                   the closing line; true when nothing failed
# Every time is multiplied by $slow (1 unless the script sets it); windows are looked for on
# $display, or $DISPLAY.
passed=0 failed=0
# The program's window caption, which names it among the windows.
caption="Metaballs demo by Pell Aldane, ZEFO-SDL version by Tavio Brenn"
# The screen an X server of the scripts' own has unless a scenario asks for another.
screen_width=1024 screen_height=768
check() {
  local output
  if output=$("${@:2}" 2>&1); then
    echo "  ok: $1"; passed=$((passed + 1))
  else
    echo "  FAIL: $1 $(echo "$output" | tr '\n' ' ')"; failed=$((failed + 1))
  fi
}
is() { [ "$1" = "$2" ] || { echo "($1, not $2)"; return 1; }; }
more() { [ "$1" -gt "$2" ] 2>/dev/null || { echo "($1, not more than $2)"; return 1; }; }
less() { [ "$1" -lt "$2" ] 2>/dev/null || { echo "($1, not less than $2)"; return 1; }; }
has() { grep -q -e "$2" <<<"$1" || { echo "(no '$2' in: $(echo "$1" | tr '\n' '|'))"; return 1; }; }
within() { [ "$1" -le "$3" ] 2>/dev/null && [ "$3" -le "$2" ] || { echo "($3 ${4:-}, not within $1..$2)"; return 1; }; }
lacks() { ! grep -q -e "$2" <<<"$1" || { echo "('$2' in: $(echo "$1" | tr '\n' '|'))"; return 1; }; }
fails() { echo "$*"; return 1; }

# Nanoseconds, so that deadlines and sleeps may be fractions of a second times $slow.
scaled_ns() { awk -v s="$1" -v f="${slow:-1}" 'BEGIN { printf "%.0f", s * f * 1e9 }'; }
await() {
  local deadline said
  deadline=$(($(date +%s%N) + $(scaled_ns "$1")))
  said=$(mktemp) || return 1
  until "${@:2}" >"$said" 2>&1; do
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      cat "$said"; rm -f "$said"; return 1
    fi
    sleep 0.1
  done
  cat "$said"; rm -f "$said"
}
settle() { sleep "$(awk -v s="${1:-0.6}" -v f="${slow:-1}" 'BEGIN { print s * f }')"; }

report() {
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ]
}

# A shell error (an arithmetic expression that does not parse, say) abandons the whole top-level
# command it happens in, a loop over scenarios included, and the script goes on after it: a
# command that marks its end, in the same top-level command, tells one cut short from one run
# through.
ran_through=no
through() { ran_through=no; "$@"; ran_through=yes; }
# A run that checked nothing proved nothing: that is a skip, not a pass.
end_run() {
  [ "$ran_through" = yes ] || check "the scenarios run to their end" false
  [ $((passed + failed)) != 0 ] || { echo "SKIP: nothing was checked here"; exit 77; }
  report
}

servers=()
stop_servers() { for s in "${servers[@]}"; do kill "$s" 2>/dev/null; done; servers=(); }
start_xvfb() {
  local fifo number=""
  fifo=$(mktemp -u) && mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 "${screen_size:-${screen_width}x${screen_height}x24}" -noreset -nolisten tcp "$@" 3>"$fifo" \
    >>"${xvfb_log:-/dev/null}" 2>&1 &
  servers+=($!)
  read -r -t 10 number <"$fifo"
  rm -f "$fifo"
  [ -n "$number" ] || { echo "Xvfb did not start"; return 1; }
  display=":$number"
}

wm_ready() { DISPLAY=${display:-$DISPLAY} xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_window_manager() {
  DISPLAY=${display:-$DISPLAY} "$1" >>"$out/wm.log" 2>&1 &
  servers+=($!)
  await 10 wm_ready || { echo "  $1 did not start"; return 1; }
}

visible_window() {
  local id
  for id in $(DISPLAY=${display:-$DISPLAY} xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [ -z "${window_class:-}" ] ||
      DISPLAY=${display:-$DISPLAY} xprop -id "$id" WM_CLASS 2>/dev/null | grep -q ", \"$window_class\"\$" || continue
    echo "$id"
    return 0
  done
  return 1
}
no_window() { ! visible_window "$1" >/dev/null; }
wait_window() { await "${2:-10}" visible_window "$1"; }
gone() { await "$2" no_window "$1"; }
lit() { convert "$1" -precision 15 -fill white +opaque black -fill black -opaque black -format '%[fx:int(mean*w*h)]' info:; }
lit_shot() { lit "$out/$1.png"; }
place() {
  eval "$(DISPLAY=${display:-$DISPLAY} xwininfo -id "$1" | awk '/Absolute upper-left X:/ {print "X=" $4} /Absolute upper-left Y:/ {print "Y=" $4}
    /Width:/ {print "WIDTH=" $2} /Height:/ {print "HEIGHT=" $2}')"
}
cpu_ms() { # the process's user and system time so far
  local fields; fields=$(cut -d')' -f2- "/proc/$1/stat") || return 1
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%d\n", ($12 + $13) * 1000 / hz }' <<<"$fields"
}
cpu_over() { local before; before=$(cpu_ms "$1"); settle "$2"; used=$(($(cpu_ms "$1") - before)); }
wm_state() { DISPLAY=${display:-$DISPLAY} xprop -id "$1" WM_STATE; }
iconic() { has "$(wm_state "$1")" 'window state: Iconic'; }
not_iconic() { lacks "$(wm_state "$1")" 'window state: Iconic'; }
shot() { DISPLAY=${display:-$DISPLAY} import -window "$1" "$out/$2.png" 2>/dev/null; }
drawn() { more "$(lit_shot "$1")" 5000; }
geometry() { place "$1"; echo "${WIDTH}x$HEIGHT"; }

#!/usr/bin/env bash
# Runs the real game against a real X server and checks what a player and an
# operator see from outside: the window, the log, closing it, that the frame
# loop sleeps when it has time to spare, and starting without a display,
# without a usable font or with a log it cannot write.
#   program.sh GAME CLOSE-WINDOW REPO
# How long frames take and how much CPU the game uses are measured by
# tools/bench-frames.sh, not here: a test must pass on a busy machine.
set -uo pipefail

source "$(dirname "$0")/common.sh"
take_arguments GAME CLOSE-WINDOW REPO -- "$@"
need_tools xdotool
start_display
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

# close_and_wait WHAT: closes the window as a window manager's close button
# does; the game must end with status 0.
close_and_wait() {
  if [ -z "$wid" ] || ! "$close_window" "$wid"; then
    fail "$1: close-window could not send the close request"
  fi
  if wait_exit 20000; then
    if [ "$status" = 0 ]; then
      pass "$1: closing the window ends the game with status 0"
    else
      fail "$1: closing the window ended the game with status $status"
      tail -n 20 "$scratch/run.stderr"
    fi
  else
    fail "$1: the game is still running 20 s after the close request"
  fi
}

# --- Start the game ----------------------------------------------------------
start_game run
if ! await_window; then
  fail "no window named \"$title\""
  no_window run
  exit 1
fi
pass "window $wid named \"$(xdotool getwindowname "$wid")\""

# Geometry: the window may still be being placed just after it appears.
want_x=$(((screen_w - 1024) / 2))
want_y=$(((screen_h - 768) / 2))
for _ in $(seq 100); do
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$X" = "$want_x" ] && [ "$Y" = "$want_y" ] && [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] && break
  sleep 0.05
done
if [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ]; then
  pass "window is ${WIDTH}x${HEIGHT}"
else
  fail "window is ${WIDTH}x${HEIGHT}, want 1024x768"
fi
if [ "$X" = "$want_x" ] && [ "$Y" = "$want_y" ]; then
  pass "window at ($X,$Y), centred on ${screen_w}x${screen_h}"
else
  fail "window at ($X,$Y), want ($want_x,$want_y) on ${screen_w}x${screen_h}"
fi

# --- The log -----------------------------------------------------------------
await_log "Ghost of Tolvak"
if head -n1 "$log" | grep -qE "${log_stamp}LogManager started up\$"; then
  pass "log starts with \"$(head -n1 "$log")\""
else
  fail "first log line is \"$(head -n1 "$log" 2>/dev/null)\""
fi
title_line=$(log_messages "$log" | grep -nxF "Ghost of Tolvak" | cut -d: -f1)
if [ "$(echo "$title_line" | wc -w)" = 1 ] && [ "$title_line" -gt 1 ]; then
  pass "title line \"Ghost of Tolvak\" is line $title_line"
else
  fail "title line \"Ghost of Tolvak\" at lines [$title_line]"
fi
if grep -vqE "$log_stamp" "$log"; then
  fail "log lines without the time prefix: $(grep -vE "$log_stamp" "$log" | head -n3)"
fi

# --- Running ------------------------------------------------------------------
sleep 3
if kill -0 "$game_pid" 2>/dev/null; then
  pass "still running after 3 s"
else
  fail "the game ended on its own within 3 s"
fi

# --- Closing the window --------------------------------------------------------
close_and_wait "first run"
if [ -n "$(game_windows)" ]; then
  fail "the window is still there after the game ended"
fi

# --- No display ------------------------------------------------------------------
bare_dir=$(make_run_dir bare)
(cd "$bare_dir" && env -u DISPLAY timeout 20 "$game" >"$scratch/bare.out" 2>"$scratch/bare.err")
status=$?
if [ "$status" = 1 ]; then
  pass "without a display the game exits with status 1"
else
  fail "without a display the game exited with status $status, want 1"
fi
message=$(head -n1 "$scratch/bare.err")
if echo "$message" | grep -qi 'display'; then
  pass "stderr says \"$message\""
else
  fail "stderr does not name the display: \"$(cat "$scratch/bare.err")\""
fi
if [ -n "$message" ] && grep -qF -- "$message" "$bare_dir/quorvane.log" 2>/dev/null; then
  pass "the log says it too"
else
  fail "the log does not carry the message: \"$(cat "$bare_dir/quorvane.log" 2>/dev/null)\""
fi

# --- No usable font ----------------------------------------------------------------
# Without its font the game must refuse at once, saying which file it looked
# for and where, rather than open a window of unreadable text.
for font_case in missing broken; do
  font_dir="$scratch/font-$font_case"
  mkdir -p "$font_dir"
  ln -s "$repo/sprites" "$font_dir/sprites"
  ln -s "$repo/sounds" "$font_dir/sounds"
  if [ "$font_case" = broken ]; then
    echo "not a TrueType font" >"$font_dir/qv-font.ttf"
  fi
  folder=$(cd "$font_dir" && pwd -P)
  (cd "$font_dir" && timeout 20 "$game" >"$scratch/font-$font_case.out" 2>"$scratch/font-$font_case.err")
  status=$?
  if [ "$status" = 1 ]; then
    pass "font $font_case: exit status 1"
  else
    fail "font $font_case: exit status $status, want 1"
  fi
  message=$(grep -F "qv-font.ttf" "$scratch/font-$font_case.err" | grep -F -- "$folder" | grep -v '^Failed to load font' | head -n1)
  if [ -n "$message" ]; then
    pass "font $font_case: stderr says \"$message\""
  else
    fail "font $font_case: stderr names neither the font file nor $folder: \"$(cat "$scratch/font-$font_case.err")\""
  fi
  if [ -n "$message" ] && grep -qF -- "$message" "$font_dir/quorvane.log" 2>/dev/null; then
    pass "font $font_case: the log says it too"
  else
    fail "font $font_case: the log does not carry the message: \"$(cat "$font_dir/quorvane.log" 2>/dev/null)\""
  fi
  if [ -n "$(game_windows)" ]; then
    fail "font $font_case: a window named \"$title\" remains"
  else
    pass "font $font_case: no window remains"
  fi
done

# --- A log that cannot be written -------------------------------------------------
# One line on stderr, and the game plays on without its log.
mkdir -p "$(make_run_dir log-is-a-folder)/quorvane.log"
start_game log-is-a-folder
if await_window; then
  pass "log a folder: the window appears"
else
  fail "log a folder: no window named \"$title\""
fi
sleep 1
if kill -0 "$game_pid" 2>/dev/null; then
  pass "log a folder: still running after 1 s"
else
  fail "log a folder: the game ended on its own"
fi
# What a normal run prints (the first run above) is not counted.
extra=$(grep -vxF -f "$scratch/run.stderr" "$scratch/log-is-a-folder.stderr")
if [ "$(echo "$extra" | grep -c .)" = 1 ] && echo "$extra" | grep -qF "quorvane.log"; then
  pass "log a folder: stderr says \"$extra\""
else
  fail "log a folder: want one line naming quorvane.log on stderr, got: \"$extra\""
fi
close_and_wait "log a folder"
if [ -z "$(ls -A "$log")" ]; then
  pass "log a folder: nothing was written into it"
else
  fail "log a folder: it holds $(ls -A "$log")"
fi

# --- The loop sleeps when it has time to spare ----------------------------------------
# Each frame that finishes early ends in one sleep of the main thread.
# strace stops only at the traced call with --seccomp-bpf, so it barely
# slows the game. On the start screen a frame's work is far less than its
# period on any machine: some of the frames in 3 s must sleep. How long the
# frames take is the benchmark's business (tools/bench-frames.sh). Skipped
# where strace cannot trace.
if command -v strace >/dev/null 2>&1 &&
   strace -q --seccomp-bpf -f -e trace=clock_nanosleep -o /dev/null true 2>/dev/null; then
  # A sanitizer build's leak check cannot run under a tracer: off for this run.
  game_wrapper=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    strace -q --seccomp-bpf -f -e trace=clock_nanosleep,nanosleep -o "$scratch/sleeps")
  start_game timed
  game_wrapper=()
  if await_window; then
    sleep 3
    close_and_wait "traced"
  else
    fail "traced: no window"
    no_window timed
  fi
  # The main thread has the process's own id, the lowest of all: the audio
  # threads sleep too, on their own schedules. A sleep cut into by another
  # thread's call shows twice (unfinished, resumed): count the calls.
  main_tid=$(awk '{ print $1 }' "$scratch/sleeps" | sort -n | head -n1)
  count=$(awk -v main="$main_tid" '$1 == main && /nanosleep\(/' "$scratch/sleeps" | wc -l)
  if [ "$count" -ge 1 ]; then
    pass "the frame loop sleeps when it has time to spare: $count sleeping frames in 3 s"
  else
    fail "the frame loop never slept in 3 s on the start screen: it runs flat out"
  fi
else
  echo "skipped: the loop's sleeps (strace cannot trace here)"
fi

finish "$scratch/run.stderr" "$scratch/run/quorvane.log"

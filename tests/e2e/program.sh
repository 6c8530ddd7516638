#!/usr/bin/env bash
# Runs the real game against a real X server and checks what a player and an
# operator see from outside: the window, the log, closing it, and starting
# without a display, without a usable font or with a log it cannot write.
#   program.sh GAME CLOSE-WINDOW REPO
# Starts an Xvfb of its own (1280x1024) when it can, so parallel runs never
# race for a display; otherwise uses $DISPLAY.
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 GAME CLOSE-WINDOW REPO" >&2
  exit 2
fi
game=$(realpath "$1")
close_window=$(realpath "$2")
repo=$(realpath "$3")
title="Ghost Of Tolvak"

source "$(dirname "$0")/common.sh"
start_display
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed" >&2; exit 1; }
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

# --- Start the game ----------------------------------------------------------
run_dir=$(make_run_dir run)
(cd "$run_dir" && exec env ALSOFT_DRIVERS=null "$game" >"$scratch/stdout" 2>"$scratch/stderr") &
game_pid=$!

if ! await_window; then
  fail "no window named \"$title\""
  echo "--- stderr"; cat "$scratch/stderr"
  echo "--- X server $DISPLAY"
  cat "$scratch/xvfb.err" 2>/dev/null
  echo "screen now: $(xdotool getdisplaygeometry 2>&1)"
  ps -eo pid,etimes,args | grep '[X]vfb'
  exit 1
fi
pass "window $wid named \"$(xdotool getwindowname "$wid")\""

# Geometry: the window may still be being placed just after it appears.
want_x=$(((screen_w - 1024) / 2))
want_y=$(((screen_h - 768) / 2))
for _ in $(seq 40); do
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
log="$run_dir/quorvane.log"
for _ in $(seq 100); do
  grep -q '^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]: Ghost of Tolvak$' "$log" 2>/dev/null && break
  sleep 0.05
done
stamp='^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]: '
if head -n1 "$log" | grep -qE "${stamp}LogManager started up\$"; then
  pass "log starts with \"$(head -n1 "$log")\""
else
  fail "first log line is \"$(head -n1 "$log" 2>/dev/null)\""
fi
title_line=$(grep -nE "${stamp}Ghost of Tolvak\$" "$log" | cut -d: -f1)
if [ "$(echo "$title_line" | wc -w)" = 1 ] && [ "$title_line" -gt 1 ]; then
  pass "title line \"Ghost of Tolvak\" is line $title_line"
else
  fail "title line \"Ghost of Tolvak\" at lines [$title_line]"
fi
if grep -vqE "${stamp}" "$log"; then
  fail "log lines without the time prefix: $(grep -vE "${stamp}" "$log" | head -n3)"
fi

# --- Running ------------------------------------------------------------------
ticks=$(getconf CLK_TCK)
cpu_before=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
start_ns=$(date +%s%N)
sleep 3
if kill -0 "$game_pid" 2>/dev/null; then
  cpu_after=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
  wall_ms=$((($(date +%s%N) - start_ns) / 1000000))
  cpu_ms=$(((cpu_after - cpu_before) * 1000 / ticks))
  pass "still running after 3 s (CPU ${cpu_ms} ms in ${wall_ms} ms of wall time)"
else
  fail "the game ended on its own within 3 s"
fi

# --- Closing the window --------------------------------------------------------
if ! "$close_window" "$wid"; then
  fail "close-window could not send the close request"
fi
if wait_exit 5000; then
  if [ "$status" = 0 ]; then
    pass "closing the window ends the game with status 0"
  else
    fail "closing the window ended the game with status $status"
    echo "--- stderr"; cat "$scratch/stderr"
  fi
else
  fail "the game is still running 5 s after the close request"
fi
if [ -n "$(xdotool search --name "^${title}\$" 2>/dev/null)" ]; then
  fail "the window is still there after the game ended"
fi

# --- No display ------------------------------------------------------------------
bare_dir=$(make_run_dir bare)
(cd "$bare_dir" && env -u DISPLAY ALSOFT_DRIVERS=null timeout 10 "$game" >"$scratch/bare.out" 2>"$scratch/bare.err")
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
  (cd "$font_dir" && env ALSOFT_DRIVERS=null timeout 10 "$game" >"$scratch/font-$font_case.out" 2>"$scratch/font-$font_case.err")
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
  if [ -n "$(xdotool search --name "^${title}\$" 2>/dev/null)" ]; then
    fail "font $font_case: a window named \"$title\" remains"
  else
    pass "font $font_case: no window remains"
  fi
done

# --- A log that cannot be written -------------------------------------------------
# One line on stderr, and the game plays on without its log.
logdir_dir=$(make_run_dir log-is-a-folder)
mkdir "$logdir_dir/quorvane.log"
(cd "$logdir_dir" && exec env ALSOFT_DRIVERS=null "$game" >"$scratch/logdir.out" 2>"$scratch/logdir.err") &
game_pid=$!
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
extra=$(grep -vxF -f "$scratch/stderr" "$scratch/logdir.err")
if [ "$(echo "$extra" | grep -c .)" = 1 ] && echo "$extra" | grep -qF "quorvane.log"; then
  pass "log a folder: stderr says \"$extra\""
else
  fail "log a folder: want one line naming quorvane.log on stderr, got: \"$extra\""
fi
[ -n "$wid" ] && "$close_window" "$wid"
if wait_exit 5000; then
  if [ "$status" = 0 ]; then
    pass "log a folder: closing the window ends the game with status 0"
  else
    fail "log a folder: closing the window ended the game with status $status"
  fi
else
  fail "log a folder: the game is still running 5 s after the close request"
fi
if [ -z "$(ls -A "$logdir_dir/quorvane.log")" ]; then
  pass "log a folder: nothing was written into it"
else
  fail "log a folder: it holds $(ls -A "$logdir_dir/quorvane.log")"
fi

# --- Frame period -----------------------------------------------------------------
# Each frame ends in one sleep; the time between sleeps is the frame period.
# strace stops only at the traced call with --seccomp-bpf, so it barely slows
# the game. Skipped where strace cannot trace.
if command -v strace >/dev/null 2>&1 &&
   strace -q --seccomp-bpf -f -e trace=clock_nanosleep -o /dev/null true 2>/dev/null; then
  timed_dir=$(make_run_dir timed)
  (cd "$timed_dir" && exec env ALSOFT_DRIVERS=null strace -q --seccomp-bpf -f -e trace=clock_nanosleep,nanosleep \
     -ttt -o "$scratch/sleeps" "$game" >/dev/null 2>&1) &
  game_pid=$!
  await_window
  sleep 3
  [ -n "$wid" ] && "$close_window" "$wid"
  wait_exit 5000
  # Periods between the sleeps of the main thread, the first 10 left out
  # (start-up). The main thread has the process's own id, the lowest of all:
  # the audio threads sleep too, on their own schedules. A sleep cut into by
  # another thread's call shows twice (unfinished, resumed): count the calls.
  main_tid=$(awk '{ print $1 }' "$scratch/sleeps" | sort -n | head -n1)
  periods=$(awk -v main="$main_tid" '$1 == main && /nanosleep\(/ { t = $2 * 1000; if (n++ > 10) printf "%.2f\n", t - last; last = t }' \
    "$scratch/sleeps" | sort -n)
  count=$(echo "$periods" | grep -c .)
  if [ "$count" -ge 30 ]; then
    median=$(echo "$periods" | sed -n "$(((count + 1) / 2))p")
    low=$(echo "$periods" | head -n1)
    high=$(echo "$periods" | tail -n1)
    if awk -v m="$median" 'BEGIN { exit !(m >= 30 && m <= 36) }'; then
      pass "frame period: median $median ms over $count frames (min $low, max $high)"
    else
      fail "frame period: median $median ms over $count frames (min $low, max $high), want 33"
    fi
  else
    fail "frame period: only $count sleeping frames in 3 s"
  fi
else
  echo "skipped: frame period (strace cannot trace here)"
fi

if [ "$failures" -ne 0 ]; then
  for file in "$scratch/stderr" "$run_dir/quorvane.log"; do
    echo "--- $file" >&2
    head -n 40 "$file" >&2
  done
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all checks passed"

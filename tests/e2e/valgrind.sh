#!/usr/bin/env bash
# Runs the real game under valgrind's memcheck on an X server of its own and
# plays it briefly with real keys: start screen, story, play, Q back to the
# start screen, Q to quit. Passes when the game exits with 0, memcheck found
# no error and nothing is definitely lost, except what the system's
# libraries leak themselves (valgrind.supp, each entry with its reason).
#   valgrind.sh GAME CLOSE-WINDOW CELL-PIXELS REPO
# The game must be a build without AddressSanitizer. Set QV_E2E_VALGRIND_LOG
# to a file to keep memcheck's report.
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 GAME CLOSE-WINDOW CELL-PIXELS REPO" >&2
  exit 2
fi
game=$(realpath "$1")
close_window=$(realpath "$2")
cell_pixels=$(realpath "$3")
repo=$(realpath "$4")
suppressions="$(dirname "$(realpath "$0")")/valgrind.supp"
title="Ghost Of Tolvak"
elapsed() { echo "$((($(now_ms) - started_ms) / 1000)) s"; }

on_cleanup() {
  if [ -n "${QV_E2E_VALGRIND_LOG:-}" ] && [ -f "$scratch/memcheck.log" ]; then
    cp "$scratch/memcheck.log" "$QV_E2E_VALGRIND_LOG"
  fi
}
source "$(dirname "$0")/common.sh"
started_ms=$(now_ms)
for tool in valgrind xdotool xwd convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed" >&2; exit 1; }
done
start_display
shots="$scratch/shots"
mkdir -p "$shots"

# --- Start the game under memcheck ------------------------------------------------
# keep-debuginfo: Mesa unloads its driver before exit; without this valgrind
# cannot name the driver's frames in the leak report.
run_dir=$(make_run_dir run)
log="$run_dir/quorvane.log"
memcheck="$scratch/memcheck.log"
(cd "$run_dir" && exec env ALSOFT_DRIVERS=null valgrind --tool=memcheck --leak-check=full \
   --show-leak-kinds=definite --errors-for-leak-kinds=definite --keep-debuginfo=yes --num-callers=40 \
   --suppressions="$suppressions" --error-exitcode=99 -s --log-file="$memcheck" \
   "$game" >"$scratch/stdout" 2>"$scratch/stderr") &
game_pid=$!

if ! await_window 120; then
  fail "no window within 120 s"
  cat "$scratch/stderr" "$memcheck" >&2
  echo "--- X server $DISPLAY (pid ${xvfb_pid:-none}): $(kill -0 "${xvfb_pid:-0}" 2>/dev/null && echo running || echo gone)" >&2
  cat "$scratch/xvfb.err" >&2 2>/dev/null
  ls -la /tmp/.X11-unix/ >&2
  exit 1
fi
pass "window $wid focused after $(elapsed)"

shoot() { xwd -silent -id "$wid" 2>/dev/null | convert xwd:- "$shots/$1.png" 2>/dev/null; }
cells() {
  local out
  lit=-1 white=-1 yellow=-1
  out=$("$cell_pixels" "$shots/$1.png" "${@:2}" 2>/dev/null) || return 0
  [[ "$out" =~ ^([a-z]+=-?[0-9]+\ ?)+$ ]] && eval "$out"
}
# What the window shows: the title art, the story's prompt, play's HUD
# (full white on rows 0 and 1, which no art reaches).
is_title() { cells "$1" 0 0 79 9; local top=$lit; cells "$1" 0 25 79 29; [ "$top" -ge 2000 ] && [ "$lit" -ge 2000 ]; }
is_story() { cells "$1" 0 0 79 1; local top=$lit; cells "$1" 26 26 60 28; [ "$top" = 0 ] && [ "$yellow" -ge 100 ]; }
is_play() {
  cells "$1" 0 0 79 0; local r0=$white
  cells "$1" 0 1 25 1; local left=$white
  cells "$1" 54 1 79 1
  [ "$r0" -ge 1200 ] && [ "$left" -ge 400 ] && [ "$white" -ge 400 ]
}
# await NAME CHECK SECONDS: shoots until CHECK holds.
await() {
  local deadline=$(($(now_ms) + $3 * 1000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    kill -0 "$game_pid" 2>/dev/null || return 1
    shoot "$1" && "$2" "$1" && return 0
    sleep 0.5
  done
  return 1
}
# A short press: the window queues it, however slow the frames are.
key() { xdotool key "$1"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

# --- Play ---------------------------------------------------------------------------
await title is_title 90 && pass "start screen shows its art after $(elapsed)" || fail "no title art"
key Return
await story is_story 60 && pass "ENTER: the story after $(elapsed)" || fail "no story screen after ENTER"
key Return
if await play is_play 60; then
  pass "ENTER: play after $(elapsed)"
  # A little of everything play does: walking (footsteps), SPACE, K, H, C.
  hold d 2
  hold s 1.5
  for k in space k h h c; do key "$k"; sleep 0.5; done
  hold c 1.5
  hold a 1
  key q
  sleep 1
  if await after-q is_title 60; then
    pass "Q: back to the start screen after $(elapsed)"
  else
    fail "Q did not bring the start screen back"
  fi
else
  fail "no play after the second ENTER"
fi
key q

# --- The end and memcheck's report --------------------------------------------------------
status=""
for _ in $(seq 1800); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  fail "still running 180 s after the last Q; closing the window"
  "$close_window" "$wid"
  sleep 30
fi
if ! kill -0 "$game_pid" 2>/dev/null; then
  wait "$game_pid"
  status=$?
  game_pid=""
fi
echo "--- memcheck (exit status $status after $(elapsed))"
sed -n '/LEAK SUMMARY/,/suppressed:/p' "$memcheck" | sed 's/^==[0-9]*== //'
grep -E 'ERROR SUMMARY' "$memcheck" | tail -n1 | sed 's/^==[0-9]*== //'
grep -E '^--[0-9]+-- +used_suppression' "$memcheck" | sed 's/^--[0-9]*-- *//'
if [ "$status" = 0 ]; then
  pass "the game exited with status 0 and memcheck reported no error"
elif [ "$status" = 99 ]; then
  fail "memcheck reported errors"
  grep -E -B2 -A40 'definitely lost in|Invalid|uninitialised|Mismatched' "$memcheck" | head -n 150
else
  fail "the game exited with status ${status:-none}"
  tail -n 20 "$scratch/stderr"
fi
if grep -qE 'definitely lost: 0 bytes|no leaks are possible' "$memcheck"; then
  pass "nothing definitely lost outside the suppressed library leaks"
else
  fail "memory definitely lost"
fi
if [ -s "$log" ] && [ -z "$(tail -c1 "$log")" ] && ! grep -qvE '^[0-9]{2}:[0-9]{2}:[0-9]{2}: ' "$log"; then
  pass "the log ends with a newline and every line has its time"
else
  fail "the log is incomplete"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all checks passed in $(elapsed)"

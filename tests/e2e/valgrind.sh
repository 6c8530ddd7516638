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

on_cleanup() {
  if [ -n "${QV_E2E_VALGRIND_LOG:-}" ] && [ -f "$scratch/memcheck.log" ]; then
    cp "$scratch/memcheck.log" "$QV_E2E_VALGRIND_LOG"
  fi
}
source "$(dirname "$0")/common.sh"
take_arguments GAME CLOSE-WINDOW CELL-PIXELS REPO -- "$@"
suppressions="$(dirname "$(realpath "$0")")/valgrind.supp"
started_ms=$(now_ms)
elapsed() { echo "$((($(now_ms) - started_ms) / 1000)) s"; }
need_tools valgrind xdotool xwd convert
start_display
# Each shot costs the game, slowed some fifty times, a little of its time.
poll_interval=0.5

# --- Start the game under memcheck ------------------------------------------------
# keep-debuginfo: Mesa unloads its driver before exit; without this valgrind
# cannot name the driver's frames in the leak report.
memcheck="$scratch/memcheck.log"
game_wrapper=(valgrind --tool=memcheck --leak-check=full
  --show-leak-kinds=definite --errors-for-leak-kinds=definite --keep-debuginfo=yes --num-callers=40
  --suppressions="$suppressions" --error-exitcode=99 -s --log-file="$memcheck")
start_game run
if ! await_window 120; then
  fail "no window within 120 s"
  no_window run
  cat "$memcheck" >&2
  exit 1
fi
pass "window $wid focused after $(elapsed)"

# --- Play ---------------------------------------------------------------------------
poll title 90 is_title && pass "start screen shows its art after $(elapsed)" || fail "no title art: $measured"
tap Return
poll story 60 is_story && pass "ENTER: the story after $(elapsed)" || fail "no story screen after ENTER: $measured"
tap Return
if poll play 60 is_play; then
  pass "ENTER: play after $(elapsed)"
  # A little of everything play does: walking (footsteps), SPACE, K, H, C.
  hold_key d 2
  hold_key s 1.5
  for k in space k h h c; do tap "$k"; sleep 0.5; done
  hold_key c 1.5
  hold_key a 1
  tap q
  sleep 1
  if poll after-q 60 is_title; then
    pass "Q: back to the start screen after $(elapsed)"
  else
    fail "Q did not bring the start screen back: $measured"
  fi
else
  fail "no play after the second ENTER: $measured"
fi
tap q

# --- The end and memcheck's report --------------------------------------------------------
if ! wait_exit 180000; then
  fail "still running 180 s after the last Q; closing the window"
  "$close_window" "$wid"
  wait_exit 30000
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
  tail -n 20 "$scratch/run.stderr"
fi
if grep -qE 'definitely lost: 0 bytes|no leaks are possible' "$memcheck"; then
  pass "nothing definitely lost outside the suppressed library leaks"
else
  fail "memory definitely lost"
fi
if log_whole "$log"; then
  pass "the log ends with a newline and every line has its time"
else
  fail "the log is incomplete"
fi

echo "took $(elapsed)"
finish

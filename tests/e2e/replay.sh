#!/usr/bin/env bash
# A game is its input: the autopilot's win, recorded in the test harness,
# replayed by the real program gives the same log line for line; a game
# played with real keys under --record, paused with P and by another window
# taking the focus, replays the same way.
#   replay.sh GAME GAME-TESTS REPO
# Environment: QV_WIN_RECORDING, a folder holding the autopilot's win.rec and
# win.log (ctest's fixture leaves them there); without it the script runs
# that test of GAME-TESTS itself. The replays run their frames back to back
# (QV_REPLAY_UNPACED=1): what is compared is what the game did, not when.
# QV_E2E_PACED_REPLAY=1 replays at the game's own pace, as a player sees it
# (the long test pass).
set -uo pipefail

source "$(dirname "$0")/common.sh"
take_arguments GAME GAME-TESTS REPO -- "$@"
need_tools xdotool
start_display
start_window_manager
if [ "${QV_E2E_PACED_REPLAY:-}" = 1 ]; then
  pace=(QV_REPLAY_UNPACED=0)
  echo "replays at the game's own pace"
else
  pace=(QV_REPLAY_UNPACED=1)
fi

# compare_logs WHAT RECORDED REPLAYED
compare_logs() {
  local difference
  difference=$(diff <(log_messages "$2") <(log_messages "$3") | head -n 6)
  if [ -z "$difference" ] && [ -s "$2" ]; then
    pass "$1: the replay's log equals the recorded game's, $(wc -l <"$2") lines"
  else
    fail "$1: the logs differ (recorded < > replayed):"
    echo "$difference"
  fi
}

# --- The autopilot's win ---------------------------------------------------------
kept=${QV_WIN_RECORDING:-}
if [ -n "$kept" ] && [ -s "$kept/win.rec" ] && [ -s "$kept/win.log" ]; then
  pass "the autopilot's recorded win, from $kept ($(wc -l <"$kept/win.rec") lines, $(tail -n1 "$kept/win.rec"))"
else
  kept="$scratch/kept"
  mkdir -p "$kept"
  if QV_RECORDING_DIR="$kept" "$game_tests" --gtest_filter='WholeGameTest.ARecordedWinReplaysLineForLine' \
      >"$scratch/autopilot.out" 2>&1 && [ -s "$kept/win.rec" ]; then
    pass "the autopilot won and left its recording ($(wc -l <"$kept/win.rec") lines, $(tail -n1 "$kept/win.rec"))"
  else
    fail "the autopilot's recorded win failed"
    tail -n 30 "$scratch/autopilot.out"
    exit 1
  fi
fi
frames=$(tail -n1 "$kept/win.rec" | cut -d' ' -f2)

start_game win "${pace[@]}" -- --replay "$kept/win.rec"
# A time limit for a hung game only: paced, the replay takes 33 ms a frame.
if wait_exit $((frames * 33 * 5 + 60000)); then
  if [ "$status" = 0 ]; then
    pass "the real program replayed $frames frames and exited 0"
  else
    fail "the replay exited with status $status"
    cat "$scratch/win.stderr"
  fi
else
  fail "the replay of $frames frames has not ended"
fi
compare_logs "the autopilot's win" "$kept/win.log" "$log"
if [ "$(log_messages "$log" | grep -c '^Key: ')" = 8 ]; then
  pass "the replayed game took all eight keys"
else
  fail "the replayed game took $(log_messages "$log" | grep -c '^Key: ') keys, want 8"
fi

# --- A game recorded with real keys ------------------------------------------------
start_game record -- --record game.rec
recorded="$run_dir/game.rec"
if await_window; then
  sleep 5  # the title's art and menu
  hold_key Return; sleep 1   # the story
  hold_key Return; sleep 1   # room 0
  hold_key d 1.0
  hold_key p; sleep 1        # paused
  hold_key p                 # and on
  xdotool keydown s          # walking when another window takes the focus
  other=$(open_other_window "look away") && focus_window "$other"
  sleep 0.5
  xdotool keyup s
  sleep 1
  focus_window "$wid"
  hold_key Escape            # on again
  hold_key s 0.6
  hold_key q; sleep 5        # given up: the title again
  hold_key q                 # quit
  if wait_exit 20000 && [ "$status" = 0 ]; then
    pass "the recorded game ended with status 0"
  else
    fail "the recorded game did not end cleanly (status ${status:-still running})"
  fi
else
  fail "no window for the recorded game"
  no_window record
fi
wanted=("Return pressed" "Return released" "D held" "D not-held" "P pressed" "window focus-lost"
  "S released" "Escape pressed" "S held" "Q pressed")
missing=""
for line in "${wanted[@]}"; do
  grep -qE "^[0-9]+ $line\$" "$recorded" || missing="$missing \"$line\""
done
if [ "$(head -n1 "$recorded")" = "qv-recording 1" ] && grep -qE '^end [0-9]+$' "$recorded" && [ -z "$missing" ]; then
  pass "the recording holds the keys played ($(wc -l <"$recorded") lines, $(tail -n1 "$recorded"))"
else
  fail "the recording lacks${missing:- its header or end}:"
  cat "$recorded"
fi
cp "$log" "$scratch/recorded.log"
start_game record "${pace[@]}" -- --replay game.rec
if wait_exit 120000 && [ "$status" = 0 ]; then
  pass "its replay ended with status 0"
else
  fail "its replay did not end cleanly (status ${status:-still running})"
fi
compare_logs "the game played with real keys" "$scratch/recorded.log" "$log"
if [ "$(log_count Paused "$scratch/recorded.log")" = 2 ] && [ "$(log_count "Going on" "$scratch/recorded.log")" = 2 ]; then
  pass "the recorded game paused twice, by P and by the focus loss"
else
  fail "the recorded game paused $(log_count Paused "$scratch/recorded.log") times, went on $(log_count "Going on" "$scratch/recorded.log") times; want 2 and 2"
fi

finish "$scratch/win.stderr" "$scratch/record.stderr"

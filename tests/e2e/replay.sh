#!/usr/bin/env bash
# A game is its input: the autopilot's win, recorded in the test harness,
# replayed by the real program gives the same log line for line; a game
# played with real keys under --record replays the same way.
#   replay.sh GAME GAME-TESTS REPO
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 GAME GAME-TESTS REPO" >&2
  exit 2
fi
game=$(realpath "$1")
game_tests=$(realpath "$2")
repo=$(realpath "$3")

source "$(dirname "$0")/common.sh"
start_display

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
frames=$(tail -n1 "$kept/win.rec" | cut -d' ' -f2)

run_dir=$(make_run_dir win)
started=$(now_ms)
(cd "$run_dir" && exec "$game" --replay "$kept/win.rec" >"$scratch/win.out" 2>"$scratch/win.err") &
game_pid=$!
# The replay runs at the game's own pace, 33 ms a frame; allow three times that.
if wait_exit $((frames * 33 * 3 + 20000)); then
  took=$(($(now_ms) - started))
  if [ "$status" = 0 ]; then
    pass "the real program replayed $frames frames in $((took / 1000)) s and exited 0"
  else
    fail "the replay exited with status $status"
    cat "$scratch/win.err"
  fi
else
  fail "the replay of $frames frames has not ended"
fi
compare_logs "the autopilot's win" "$kept/win.log" "$run_dir/quorvane.log"
if [ "$(grep -c ': Key: ' "$run_dir/quorvane.log")" = 8 ]; then
  pass "the replayed game took all eight keys"
else
  fail "the replayed game took $(grep -c ': Key: ' "$run_dir/quorvane.log") keys, want 8"
fi

# --- A game recorded with real keys ------------------------------------------------
record_dir=$(make_run_dir record)
(cd "$record_dir" && exec "$game" --record game.rec >"$scratch/record.out" 2>"$scratch/record.err") &
game_pid=$!
if await_window; then
  sleep 5  # the title's art and menu
  hold_key Return; sleep 1   # the story
  hold_key Return; sleep 1   # room 0
  hold_key d 1.0
  hold_key s 0.6
  hold_key q; sleep 5        # given up: the title again
  hold_key q                 # quit
  if wait_exit 10000 && [ "$status" = 0 ]; then
    pass "the recorded game ended with status 0"
  else
    fail "the recorded game did not end cleanly (status ${status:-still running})"
  fi
else
  fail "no window for the recorded game"
fi
recorded="$record_dir/game.rec"
wanted=("Return pressed" "Return released" "D held" "D not-held" "S held" "Q pressed")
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
cp "$record_dir/quorvane.log" "$scratch/recorded.log"
(cd "$record_dir" && exec "$game" --replay game.rec >"$scratch/replay.out" 2>"$scratch/replay.err") &
game_pid=$!
if wait_exit 60000 && [ "$status" = 0 ]; then
  pass "its replay ended with status 0"
else
  fail "its replay did not end cleanly (status ${status:-still running})"
fi
compare_logs "the game played with real keys" "$scratch/recorded.log" "$record_dir/quorvane.log"

[ "$failures" = 0 ]

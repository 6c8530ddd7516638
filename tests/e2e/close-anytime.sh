#!/usr/bin/env bash
# Closes the real game's window from outside (WM_DELETE_WINDOW, as a window
# manager's close button does) at moments drawn with a fixed seed, in turn on
# the start screen, the story, play and the game-over screen. Each time the
# game must end with status 0 and leave its log whole: ending in a newline,
# every line with its time. The winning scene cannot be reached by hand here;
# the frame-harness monkey soak covers it.
#   close-anytime.sh GAME CLOSE-WINDOW CELL-PIXELS REPO
# Environment: QV_CLOSE_MOMENTS, how many closes (20, five on each screen;
# the quick test pass takes the first 8), QV_CLOSE_SEED (7).
set -uo pipefail

source "$(dirname "$0")/common.sh"
take_arguments GAME CLOSE-WINDOW CELL-PIXELS REPO -- "$@"
seed=${QV_CLOSE_SEED:-7}
moments=${QV_CLOSE_MOMENTS:-20}
[[ "$moments" =~ ^[0-9]+$ ]] && [ "$moments" -gt 0 ] || { echo "QV_CLOSE_MOMENTS: a count, not \"$moments\"" >&2; exit 2; }
started_ms=$(now_ms)
need_tools xdotool xwd convert
start_display

RANDOM=$seed
phases=(start story play game-over)
summary=()
for moment in $(seq 0 $((moments - 1))); do
  phase=${phases[$((moment % 4))]}
  case $phase in
    start) offset=$((RANDOM % 5000)) ;;
    story) offset=$((RANDOM % 2500)) ;;
    play) offset=$((RANDOM % 8000)) ;;
    game-over) offset=$((RANDOM % 5000)) ;;
  esac
  held=""
  start_game "run$moment"
  if ! await_window; then
    fail "moment $moment: no window"
    no_window "run$moment"
    continue
  fi
  reached=yes
  case $phase in
    story)
      tap Return
      poll "$moment" 20 is_story || reached="" ;;
    play | game-over)
      tap Return
      poll "$moment" 20 is_story || reached=""
      tap Return
      poll "$moment" 20 is_play || reached=""
      if [ "$phase" = game-over ] && [ -n "$reached" ]; then
        # Standing still in the first room, the ghost comes within seconds.
        poll "$moment" 60 is_game_over || reached=""
      fi ;;
  esac
  if [ -z "$reached" ]; then
    fail "moment $moment: the $phase screen never showed"
  fi
  # Some moments in play close with a walking key held down.
  if [ "$phase" = play ] && [ $((moment % 8)) = 2 ]; then
    held=d
    xdotool keydown d
  fi
  sleep "$(secs "$offset")"
  "$close_window" "$wid" || fail "moment $moment: close-window failed"
  ended=yes
  wait_exit 20000 || ended=""
  [ -n "$held" ] && xdotool keyup "$held"
  if [ -z "$ended" ]; then
    fail "moment $moment ($phase + ${offset} ms): still running 20 s after the close"
    kill "$game_pid"
    wait "$game_pid"
    status=$?
    game_pid=""
  fi
  lines=$(wc -l <"$log" 2>/dev/null)
  what="moment $moment: $phase + ${offset} ms${held:+ (D held)}: exit $status, log of $lines lines"
  summary+=("$what")
  if [ "$status" != 0 ]; then
    fail "$what"
    tail -n 20 "$scratch/run$moment.stderr" >&2
  elif ! log_whole "$log"; then
    fail "$what: the log does not end with a newline or has lines without their time: $(grep -vE "$log_stamp" "$log" | head -n2)"
  elif ! head -n1 "$log" | grep -qE ': LogManager started up$' || [ "$(log_count 'Populated World!')" = 0 ]; then
    fail "$what: the log lacks its opening lines"
  else
    pass "$what"
  fi
done

echo "$((($(now_ms) - started_ms) / 1000)) s for ${#summary[@]} closes"
finish

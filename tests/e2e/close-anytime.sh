#!/usr/bin/env bash
# Closes the real game's window from outside (WM_DELETE_WINDOW, as a window
# manager's close button does) at 20 moments drawn with a fixed seed, five
# on each of the start screen, the story, play and the game-over screen. Each
# time the game must end with status 0 and leave its log whole: ending in a
# newline, every line with its time. The winning scene cannot be reached by
# hand here; the frame-harness monkey soak covers it.
#   close-anytime.sh GAME CLOSE-WINDOW CELL-PIXELS REPO
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 GAME CLOSE-WINDOW CELL-PIXELS REPO" >&2
  exit 2
fi
game=$(realpath "$1")
close_window=$(realpath "$2")
cell_pixels=$(realpath "$3")
repo=$(realpath "$4")
title="Ghost Of Tolvak"
seed=${QV_CLOSE_SEED:-7}

source "$(dirname "$0")/common.sh"
started_ms=$(now_ms)
for tool in xdotool xwd convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed" >&2; exit 1; }
done
start_display
shots="$scratch/shots"
mkdir -p "$shots"

shoot() { xwd -silent -id "$wid" 2>/dev/null | convert xwd:- "$shots/$1.png" 2>/dev/null; }
cells() {
  local out
  lit=-1 white=-1 red=-1 yellow=-1
  out=$("$cell_pixels" "$shots/$1.png" "${@:2}" 2>/dev/null) || return 0
  [[ "$out" =~ ^([a-z]+=-?[0-9]+\ ?)+$ ]] && eval "$out"
}
# What the window shows. Play has the HUD: full white on rows 0 and 1,
# which no screen's art reaches. The story has nothing there and its yellow
# prompt below. The game-over screen shows both red eyes from its first
# frame.
is_story() { cells "$1" 0 0 79 1; local top=$lit; cells "$1" 26 26 60 28; [ "$top" = 0 ] && [ "$yellow" -ge 100 ]; }
is_play() {
  cells "$1" 0 0 79 0; local r0=$white
  cells "$1" 0 1 25 1; local left=$white
  cells "$1" 54 1 79 1
  [ "$r0" -ge 1200 ] && [ "$left" -ge 400 ] && [ "$white" -ge 400 ]
}
is_game_over() {
  is_play "$1" && return 1
  cells "$1" 34 8 37 11; local left=$red
  cells "$1" 44 8 47 11
  [ "$left" -ge 30 ] && [ "$red" -ge 30 ]
}
# await NAME CHECK SECONDS: shoots until CHECK holds.
await() {
  local deadline=$(($(now_ms) + $3 * 1000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    kill -0 "$game_pid" 2>/dev/null || return 1
    shoot "$1" && "$2" "$1" && return 0
    sleep 0.1
  done
  return 1
}
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
secs() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

start_game() {
  run_dir=$(make_run_dir "run$1")
  log="$run_dir/quorvane.log"
  windows_before=$(game_windows)
  (cd "$run_dir" && exec env ALSOFT_DRIVERS=null "$game" >"$scratch/$1.stdout" 2>"$scratch/$1.stderr") &
  game_pid=$!
  await_window 20
}

RANDOM=$seed
phases=(start story play game-over)
summary=()
for moment in $(seq 0 19); do
  phase=${phases[$((moment % 4))]}
  case $phase in
    start) offset=$((RANDOM % 5000)) ;;
    story) offset=$((RANDOM % 2500)) ;;
    play) offset=$((RANDOM % 8000)) ;;
    game-over) offset=$((RANDOM % 5000)) ;;
  esac
  held=""
  if ! start_game "$moment"; then
    fail "moment $moment: no window"
    cat "$scratch/$moment.stderr" >&2
    echo "--- X server $DISPLAY (pid ${xvfb_pid:-none}): $(kill -0 "${xvfb_pid:-0}" 2>/dev/null && echo running || echo gone)" >&2
    cat "$scratch/xvfb.err" >&2 2>/dev/null
    continue
  fi
  reached=yes
  case $phase in
    story)
      press Return
      await "$moment" is_story 10 || reached="" ;;
    play | game-over)
      press Return
      await "$moment" is_story 10 || reached=""
      press Return
      await "$moment" is_play 10 || reached=""
      if [ "$phase" = game-over ] && [ -n "$reached" ]; then
        # Standing still in the first room, the ghost comes within seconds.
        await "$moment" is_game_over 40 || reached=""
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
  closed_ms=$(now_ms)
  status=""
  for _ in $(seq 200); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$held" ] && xdotool keyup "$held"
  if kill -0 "$game_pid" 2>/dev/null; then
    fail "moment $moment ($phase + ${offset} ms): still running 10 s after the close"
    kill "$game_pid"
  fi
  wait "$game_pid"
  status=$?
  game_pid=""
  took=$(($(now_ms) - closed_ms))
  lines=$(wc -l <"$log" 2>/dev/null)
  what="moment $moment: $phase + ${offset} ms${held:+ (D held)}: exit $status in ${took} ms, log of $lines lines"
  summary+=("$what")
  if [ "$status" != 0 ]; then
    fail "$what"
    tail -n 20 "$scratch/$moment.stderr" >&2
  elif [ ! -s "$log" ] || [ -n "$(tail -c1 "$log")" ]; then
    fail "$what: the log does not end with a newline"
  elif grep -qvE '^[0-9]{2}:[0-9]{2}:[0-9]{2}: ' "$log"; then
    fail "$what: lines without their time: $(grep -vE '^[0-9]{2}:[0-9]{2}:[0-9]{2}: ' "$log" | head -n2)"
  elif ! head -n1 "$log" | grep -qE ': LogManager started up$' || ! grep -q ': Populated World!$' "$log"; then
    fail "$what: the log lacks its opening lines"
  else
    pass "$what"
  fi
done

echo "$((($(now_ms) - started_ms) / 1000)) s for ${#summary[@]} closes"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all checks passed"

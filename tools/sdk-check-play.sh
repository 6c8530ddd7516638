#!/usr/bin/env bash
# Plays the README's ship as a person would, on the display it is given:
# started in the working folder, its window seen drawn, the ship moved with
# an arrow key, Escape, and the program's own exit status.
#   tools/sdk-check-play.sh PROGRAM
set -uo pipefail
"$1" &
game=$!
for _ in $(seq 100); do
  window=$(xdotool search --name "^My game$" 2>/dev/null | head -1)
  [ -n "$window" ] && grep -q "Loaded sprite successfully" quorvane.log 2>/dev/null && break
  sleep 0.1
done
[ -n "${window:-}" ] || { echo "no window"; kill "$game"; exit 1; }
xwd -silent -id "$window" | convert xwd:- ship.png
xdotool key --delay 200 Right
xdotool key --delay 200 Escape
wait "$game"

#!/usr/bin/env bash
# Runs the real game for a long time on an X server of its own with random
# key presses and holds (fixed seed), and records its memory and CPU; at the
# end checks that it still answers keys and closes cleanly. Run by hand.
#   tools/soak.sh [MINUTES]          default 30
# Environment: QV_GAME (default build/ghost-of-tolvak), QV_CELL_PIXELS
# (default build/tests/cell-pixels), QV_CLOSE_WINDOW (default
# build/tests/close-window), QV_SOAK_SEED (default 1), QV_SOAK_OUT (a folder
# to keep the samples, log and screenshots in).
set -uo pipefail

minutes=${1:-30}
[[ "$minutes" =~ ^[0-9]+$ ]] && [ "$minutes" -gt 0 ] || { echo "usage: $0 [MINUTES]" >&2; exit 2; }
repo=$(realpath "$(dirname "$0")/..")
game=$(realpath "${QV_GAME:-$repo/build/ghost-of-tolvak}")
cell_pixels=$(realpath "${QV_CELL_PIXELS:-$repo/build/tests/cell-pixels}")
close_window=$(realpath "${QV_CLOSE_WINDOW:-$repo/build/tests/close-window}")
seed=${QV_SOAK_SEED:-1}
for file in "$game" "$cell_pixels" "$close_window"; do
  [ -x "$file" ] || { echo "not built: $file" >&2; exit 2; }
done

on_cleanup() {
  if [ -n "${QV_SOAK_OUT:-}" ]; then
    mkdir -p "$QV_SOAK_OUT"
    cp "$samples" "$shots"/*.png "$QV_SOAK_OUT"/ 2>/dev/null
    cp "$run_dir/quorvane.log" "$QV_SOAK_OUT/" 2>/dev/null
    echo "samples, log and screenshots copied to $QV_SOAK_OUT"
  fi
}
# The game's settings and, run from elsewhere, its log stay in the scratch
# folder (common.sh), away from the player's own.
source "$repo/tests/e2e/common.sh"
need_tools xdotool xwd convert
start_display
samples="$scratch/samples.csv"
ticks=$(getconf CLK_TCK)

# --- Start ------------------------------------------------------------------------
start_game run
await_window || { echo "FAIL: no window"; no_window run; exit 1; }

status_kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$game_pid/status" 2>/dev/null; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat" 2>/dev/null; }
started_ms=$(now_ms)
echo "seconds,rss_kb,hwm_kb,cpu_ms" >"$samples"
sample() {
  local t=$((($(now_ms) - started_ms) / 1000))
  echo "$t,$(status_kb VmRSS),$(status_kb VmHWM),$(($(cpu_ticks) * 1000 / ticks))" >>"$samples"
}

# --- What is on screen ---------------------------------------------------------------
# screen=play|story|other|none from a screenshot (common.sh's is_play and
# is_story; other is the title or the game-over screen).
classify() {
  screen=none
  shoot "$1" || return 0
  if is_play "$1"; then
    screen=play
  elif is_story "$1"; then
    screen=story
  else
    screen=other
  fi
}

# --- Random keys -----------------------------------------------------------------------
RANDOM=$seed
# rnd N: a draw 0..N-1 into $r, from the main shell's generator only (a
# subshell would reseed it).
rnd() { r=$((RANDOM % $1)); }
moves=(w a s d)
taps=(space c h k i Return)
count_q=0 count_q_skipped=0 count_moves=0 count_taps=0 count_enter=0 count_idle=0
seen_play=0 seen_story=0 seen_other=0

# Q on a start or game-over screen ends the program, so Q goes only to play,
# and only while the ghost is not out (its chase writes "Velo:" lines each
# frame): a catch between the look and the key would bring the game-over
# screen, which Q would end. Spawned ten cells away, the ghost needs more than
# 0.8 s to catch.
try_q() {
  local before
  before=$(wc -l <"$log")
  classify q
  if [ "$screen" = play ] && [ "$(tail -n +"$((before + 1))" "$log" | grep -c 'Velo:')" = 0 ]; then
    xdotool keydown q; sleep 0.12; xdotool keyup q
    count_q=$((count_q + 1))
  else
    count_q_skipped=$((count_q_skipped + 1))
  fi
}

deadline=$((started_ms + minutes * 60000))
next_sample=0
next_look=$((started_ms + 5000))
sample
while [ "$(now_ms)" -lt "$deadline" ]; do
  kill -0 "$game_pid" 2>/dev/null || break
  now=$(now_ms)
  if [ "$now" -ge "$next_sample" ]; then
    sample
    next_sample=$((now + 10000))
  fi
  if [ "$now" -ge "$next_look" ]; then
    classify look
    case $screen in play) seen_play=$((seen_play + 1)) ;; story) seen_story=$((seen_story + 1)) ;;
      other) seen_other=$((seen_other + 1)) ;; esac
    next_look=$((now + 5000))
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] || timeout 5 xdotool windowfocus --sync "$wid"
  fi
  rnd 100
  if [ "$r" -lt 40 ]; then
    # A walk, sometimes with another key tapped on the way.
    rnd 4; key=${moves[$r]}
    rnd 1800; hold=$((200 + r))
    xdotool keydown "$key"
    rnd 3
    if [ "$r" = 0 ]; then
      sleep "$(secs $((hold / 2)))"
      rnd 4; extra=${taps[$r]}
      xdotool keydown "$extra"; sleep 0.1; xdotool keyup "$extra"
      sleep "$(secs $((hold / 2)))"
    else
      sleep "$(secs "$hold")"
    fi
    xdotool keyup "$key"
    count_moves=$((count_moves + 1))
  elif [ "$r" -lt 55 ]; then
    xdotool keydown Return; sleep 0.12; xdotool keyup Return
    count_enter=$((count_enter + 1))
  elif [ "$r" -lt 75 ]; then
    rnd ${#taps[@]}; key=${taps[$r]}
    rnd 150; hold=$((100 + r))
    # Charging wants C held.
    [ "$key" = c ] && { rnd 2500; hold=$((500 + r)); }
    xdotool keydown "$key"; sleep "$(secs "$hold")"; xdotool keyup "$key"
    count_taps=$((count_taps + 1))
  elif [ "$r" -lt 97 ]; then
    rnd 2800; sleep "$(secs $((200 + r)))"
    count_idle=$((count_idle + 1))
  else
    try_q
  fi
done
sample
elapsed_s=$((($(now_ms) - started_ms) / 1000))
echo "ran ${elapsed_s} s with seed $seed: $count_moves walks, $count_enter ENTER, $count_taps other keys, $count_idle pauses, $count_q Q (skipped $count_q_skipped: not in play or the ghost out)"
echo "looks every 5 s: play $seen_play, story $seen_story, title or game over $seen_other"

# --- Memory and CPU --------------------------------------------------------------------------
if ! kill -0 "$game_pid" 2>/dev/null; then
  wait "$game_pid"
  fail "the game ended on its own after ${elapsed_s} s (status $?)"
  tail -n 5 "$log"
  game_pid=""
else
  pass "still running after ${elapsed_s} s"
  # The first sample after 30 s stands for the start, start-up aside.
  first=$(awk -F, 'NR > 1 && $1 >= 30 { print; exit }' "$samples")
  last=$(tail -n1 "$samples")
  IFS=, read -r t0 rss0 hwm0 _ <<<"$first"
  IFS=, read -r t1 rss1 hwm1 cpu1 <<<"$last"
  rss_max=$(awk -F, 'NR > 1 && $2 > m { m = $2 } END { print m }' "$samples")
  echo "memory at ${t0} s: VmRSS ${rss0} kB, VmHWM ${hwm0} kB"
  echo "memory at ${t1} s: VmRSS ${rss1} kB, VmHWM ${hwm1} kB (largest VmRSS sampled ${rss_max} kB)"
  echo "CPU ${cpu1} ms in ${t1} s ($(awk -v c="$cpu1" -v t="$t1" 'BEGIN { printf "%.1f", c / t / 10 }') % of one core)"
  echo "VmRSS growth from ${t0} s to ${t1} s: $((rss1 - rss0)) kB"

  # --- Still answering keys ---------------------------------------------------------------
  # ENTER leads from every screen but play towards play; there, walking
  # moves the lit area with the player.
  sleep 1
  for _ in $(seq 8); do
    classify probe
    [ "$screen" = play ] && break
    xdotool keydown Return; sleep 0.12; xdotool keyup Return
    sleep 1
  done
  if [ "$screen" = play ]; then
    pass "ENTER brought the game to play"
    moved=""
    for key in d a s w; do
      cells probe 0 3 79 29; before="$xmin $xmax"
      xdotool keydown "$key"; sleep 0.8; xdotool keyup "$key"; sleep 0.2
      shoot probe-after
      cells probe-after 0 3 79 29; after="$xmin $xmax"
      if [ "$before" != "$after" ]; then
        moved="$key: lit columns (px) $before -> $after"
        break
      fi
      shoot probe
    done
    if [ -n "$moved" ]; then
      pass "walking moves the light ($moved)"
    else
      fail "no key moved the lit area"
    fi
  else
    fail "eight ENTER presses did not bring the game to play (last look: $screen)"
  fi

  "$close_window" "$wid"
  if ! wait_exit 20000; then
    fail "still running 20 s after the close request"
  else
    [ "$status" = 0 ] && pass "closing the window ends it with status 0" || fail "closing ended it with status $status"
  fi
fi
if log_whole "$log"; then
  pass "log of $(wc -l <"$log") lines, each time-stamped, ends with a newline"
else
  fail "log incomplete or with lines lacking the time"
fi
finish

#!/usr/bin/env bash
# The real program where OpenAL finds no sound device: about 10 s of play
# (the title's music, ENTER ENTER into the first room, walking), then Q Q.
# Without a device stderr stays quiet, one line says there is no sound, the
# log has it too, the process costs about what a run with a (null) device
# costs, and the game ends as usual. SFML 2.5.1 left alone writes millions of
# OpenAL errors and keeps a core busy there.
#   no-sound.sh GAME CELL-PIXELS REPO
set -uo pipefail
source "$(dirname "$0")/common.sh"
take_arguments GAME CELL-PIXELS REPO -- "$@"
need_tools xdotool xwd convert
start_display

no_device="No sound device: the game runs without sound"
# At most this many stderr lines without a device: ours and SFML's note
# that Xvfb cannot set vertical sync, with room to spare.
max_lines=10
ticks=$(getconf CLK_TCK)
cpu_of() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }

# in_play SHOT: the first room as play starts: the HUD's white text on row
# 1, the player's glyphs in cells 9-11 of rows 9-11, the unlit room right of
# column 27 black.
in_play() {
  local hud player
  cells "$1" 0 1 79 1; hud=$white
  cells "$1" 9 9 11 11; player=$lit
  cells "$1" 28 3 78 29
  measured="HUD white px $hud, lit px in the player's cells $player, right of column 27 $lit"
  [ "$hud" -ge 300 ] && [ "$player" -ge 100 ] && [ "$lit" = 0 ]
}

# play NAME DRIVERS: one game, ALSOFT_DRIVERS set to DRIVERS ("-": unset),
# with a settings folder of its own. Leaves cpu_ms (CPU per 10 s of play),
# lines (of stderr), log and err.
play() {
  local name=$1 drivers=$2 audio=() cpu_before start_ms elapsed_ms
  err="$scratch/$name.stderr"
  mkdir -p "$scratch/$name-config"
  if [ "$drivers" = - ]; then
    game_wrapper=(env -u ALSOFT_DRIVERS)
  else
    audio=(ALSOFT_DRIVERS="$drivers")
  fi
  start_game "$name" "${audio[@]}" XDG_CONFIG_HOME="$scratch/$name-config"
  game_wrapper=()
  cpu_ms=-1
  if ! await_window; then
    fail "$name: no window"
    no_window "$name"
    lines=$(wc -l <"$err")
    return
  fi
  cpu_before=$(cpu_of "$game_pid")
  start_ms=$(now_ms)
  # The title screen and its music, its menu there after about 4.3 s; the
  # story; the first room.
  sleep 4.5
  hold_key Return
  sleep 1
  hold_key Return
  expect "$name: ENTER ENTER leads into the first room" poll "$name-play" 10 in_play
  # Walking, footsteps and all.
  while [ "$(now_ms)" -lt $((start_ms + 10000)) ]; do
    hold_key d 1
    hold_key a 0.5
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    elapsed_ms=$(($(now_ms) - start_ms))
    cpu_ms=$((($(cpu_of "$game_pid") - cpu_before) * 1000 / ticks * 10000 / elapsed_ms))
    pass "$name: still playing after $elapsed_ms ms; CPU ${cpu_ms} ms per 10 s"
  else
    fail "$name: the game ended during play"
  fi
  # Q gives up in play; Q on the screen that follows quits.
  hold_key q
  sleep 1.5
  hold_key q
  if wait_exit 8000; then
    expect "$name: Q Q ends the game with status 0 (status $status)" [ "$status" = 0 ]
  else
    fail "$name: the game still runs 8 s after Q Q"
  fi
  lines=$(wc -l <"$err")
}

# --- A device that plays into nothing: the measure of a normal run -------------------
play with-device null
normal_ms=$cpu_ms
expect "with-device: $lines stderr lines, none about a missing device" eval '! grep -qF "$no_device" "$err" "$log"'

# --- No device: nothing configured, and ALSA without a card ----------------------
for drivers in - alsa; do
  name="no-device-${drivers/-/default}"
  play "$name" "$drivers"
  if [ "$lines" -le "$max_lines" ]; then
    pass "$name: $lines stderr lines (at most $max_lines)"
  else
    fail "$name: $lines stderr lines, want at most $max_lines; the commonest:"
    sort "$err" | uniq -c | sort -rn | head -n 5 >&2
  fi
  said=$(grep -cxF "$no_device" "$err")
  expect "$name: stderr says \"$no_device\" once ($said times)" [ "$said" = 1 ]
  logged=$(log_count "$no_device")
  expect "$name: the log says it once ($logged times)" [ "$logged" = 1 ]
  openal=$(grep -m1 "OpenAL" "$err")
  expect "$name: no OpenAL errors on stderr${openal:+: $openal}" [ -z "$openal" ]
  # Generous: a busy machine must not fail this, a busy core must.
  expect "$name: CPU ${cpu_ms} ms against ${normal_ms} ms with a device, per 10 s (bound: +5000 ms)" \
    [ "$cpu_ms" -ge 0 -a "$normal_ms" -ge 0 -a "$cpu_ms" -lt $((normal_ms + 5000)) ]
done

finish "$scratch"/*.stderr

#!/usr/bin/env bash
# Pausing the real game on a real desktop: openbox manages the windows, and
# another window takes the focus as it would when the player looks away.
#   pause.sh GAME CELL-PIXELS REPO
# In room 0, before the ghost's first appearance (step 150): another window
# takes the focus for 20 s -> play pauses, no ghost comes (no "Velo:" line),
# the room and the battery stay as they were; the focus back, play stays
# paused; P -> the ghost comes. Then P alone holds the ghost where it is for
# 10 s, and Escape lets it go on. QV_E2E_AWAY_SECONDS shortens the 20 s.
set -uo pipefail
source "$(dirname "$0")/common.sh"
take_arguments GAME CELL-PIXELS REPO -- "$@"
need_tools xdotool xwd convert
away_seconds=${QV_E2E_AWAY_SECONDS:-20}
start_display
start_window_manager

# changed_cells A B C0 R0 C1 R1: pixels that differ between two shots there.
changed_cells() {
  local changed=-1
  eval "$("$cell_pixels" --diff "$shots/$1.png" "$shots/$2.png" "$3" "$4" "$5" "$6")"
  echo "$changed"
}
velo_lines() { grep -c "Velo:" "$log" 2>/dev/null; }
# await_velo MORE_THAN SECONDS: true once the log has more "Velo:" lines.
await_velo() {
  local deadline=$(($(now_ms) + $2 * 1000))
  until [ "$(velo_lines)" -gt "$1" ]; do
    [ "$(now_ms)" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}
# The box covers columns 25-54, rows 10-18, "PAUSED" in yellow on row 12.
box_shown() {
  cells "$1" 25 12 54 12
  measured="yellow px of the box's title: $yellow"
  [ "$yellow" -gt 100 ]
}

start_game pause && await_window || { no_window pause; exit 1; }
tap Return
poll story 20 is_story || fail "no story screen: $measured"
tap Return
poll before 20 is_play || fail "not in play: $measured"
expect "no ghost yet" [ "$(velo_lines)" = 0 ]

# --- Looking away ----------------------------------------------------------------
other=$(open_other_window "look away") || { fail "no other window"; finish; }
expect "another window has the focus" focus_window "$other"
expect "looking away paused the game" await_log Paused 5
# The picture as play stopped (the other window is in the screen's corner).
sleep 0.5
shoot away
sleep "$away_seconds"
lines=$(velo_lines)
expect "no ghost came in $away_seconds s away ($lines \"Velo:\" lines)" [ "$lines" = 0 ]
expect "the game has the focus again" focus_window "$wid"
sleep 0.5
shoot back
# The room, the HUD with the battery and the box are as they were when the
# player looked away.
n=$(changed_cells away back 0 0 79 29)
expect "the room and the battery as they were ($n pixels changed)" [ "$n" = 0 ]
expect "the PAUSED box is shown" box_shown back
sleep 1
expect "still paused with the focus back" [ "$(log_count "Going on")" = 0 ]

tap p
expect "P goes on" await_log "Going on" 5
# The ghost is due at step 150, at most 5 s of play away: a generous wait.
expect "the ghost comes after P" await_velo 0 15

# --- P alone: the ghost stands still ----------------------------------------------
tap p
sleep 0.5
paused_lines=$(velo_lines)
shoot held
sleep "$((away_seconds / 2))"
shoot still
lines=$(velo_lines)
expect "paused with P, the ghost stands still ($paused_lines, then $lines \"Velo:\" lines)" \
  [ "$lines" = "$paused_lines" ]
n=$(changed_cells held still 0 0 79 29)
expect "the paused picture does not change ($n pixels changed)" [ "$n" = 0 ]
expect "the PAUSED box is shown" box_shown still
tap Escape
expect "Escape goes on: the ghost moves again" await_velo "$lines" 10

# Q gives up (caught meanwhile, it quits from the game-over screen); Q quits.
hold_key q
kill -0 "$game_pid" 2>/dev/null && hold_key q
if wait_exit 20000; then
  expect "exit 0" [ "$status" = 0 ]
else
  fail "the game did not end"
fi
finish "$scratch/pause.stderr"

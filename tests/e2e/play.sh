#!/usr/bin/env bash
# Plays the real game the way a player does: real key presses into its window
# on an X server of its own, screenshots read back cell by cell, the log, and
# the music as OpenAL mixed it into a WAV file.
#   play.sh GAME CLOSE-WINDOW CELL-PIXELS REPO
# Run 1: start screen, instructions, story, room 0, walking, Q back to a start
# screen, Q to quit. Run 2: into play, then the window is closed from outside.
# Set QV_E2E_SHOTS to a folder to keep the screenshots.
set -uo pipefail

note() { echo "   $*"; }
on_cleanup() {
  if [ -n "${QV_E2E_SHOTS:-}" ]; then
    mkdir -p "$QV_E2E_SHOTS" && cp "$shots"/*.png "$QV_E2E_SHOTS"/ 2>/dev/null &&
      echo "screenshots copied to $QV_E2E_SHOTS"
  fi
}
source "$(dirname "$0")/common.sh"
take_arguments GAME CLOSE-WINDOW CELL-PIXELS REPO -- "$@"
started_ms=$(now_ms)
need_tools xdotool xwd convert sox
start_display

# play NAME: the game in its own folder with OpenAL writing its mix to
# NAME.wav; sets game_pid, wid, run_dir, log, wav. No window stops the script.
play() {
  wave_conf "$1"
  start_game "$1" "$wave_env"
  if ! await_window; then
    fail "no window named \"$title\""
    no_window "$1"
    exit 1
  fi
  # Plain XTEST keys go to the focused window; no window manager gives focus.
  local focus
  focus=$(focused_window)
  if [ "$focus" != "$wid" ]; then
    fail "the game window $wid does not have the keyboard focus ($focus has)"
  fi
}

# --- What the screens look like ---------------------------------------------------
# The three menu lines from column 27, white; nothing of the instructions.
is_menu() {
  local s=$1 m15 m16 m17 first left mag
  cells "$s" 27 15 53 15; m15=$white
  cells "$s" 27 16 51 16; m16=$white
  cells "$s" 27 17 41 17; m17=$white
  cells "$s" 27 15 27 15; first=$white
  cells "$s" 0 15 26 17; left=$white
  cells "$s" 10 14 68 14; mag=$magenta
  measured="white px of menu rows 15/16/17: $m15/$m16/$m17, of cell (27,15): $first, left of column 27: $left; magenta px on row 14: $mag"
  [ "$m15" -ge 300 ] && [ "$m16" -ge 300 ] && [ "$m17" -ge 150 ] && [ "$first" -gt 0 ] && [ "$left" = 0 ] && [ "$mag" = 0 ]
}

# Both red eyes, possibly one cell up and left, and no other red. A bold
# glyph spills a little into the cells around it.
eyes_measured=""
has_eyes() {
  local s=$1 left right all
  cells "$s" 34 8 37 11; left=$red
  cells "$s" 44 8 47 11; right=$red
  cells "$s" 0 0 79 29; all=$red
  eyes_measured="red px at the eyes (36,10): $left, (46,10): $right, in the whole window: $all"
  [ "$left" -ge 30 ] && [ "$right" -ge 30 ] && [ "$all" = $((left + right)) ]
}

# The menu over the title art.
start_screen() {
  is_menu "$1" || return 1
  local menu=$measured
  is_title "$1"
  local art=$?
  measured="$menu; $measured"
  return $art
}

is_instructions() {
  local s=$1 mag y17 y18 w12 first left quit quit_yellow
  cells "$s" 10 14 68 14; mag=$magenta
  cells "$s" 10 17 46 17; y17=$yellow
  cells "$s" 10 18 57 18; y18=$yellow
  cells "$s" 10 12 46 12; w12=$white
  cells "$s" 10 12 10 12; first=$white
  cells "$s" 0 12 9 24; left=$white
  cells "$s" 27 17 41 17; quit=$white quit_yellow=$yellow
  # The white text of row 16 reaches into row 17 with its descenders only.
  measured="magenta px on row 14: $mag, yellow on rows 17/18: $y17/$y18, white on row 12: $w12 (cell (10,12): $first, left of column 10: $left); where \"Press Q to quit\" was: white $quit, yellow $quit_yellow px"
  [ "$mag" -ge 300 ] && [ "$y17" -ge 200 ] && [ "$y18" -ge 200 ] && [ "$w12" -ge 300 ] && [ "$first" -gt 0 ] &&
    [ "$left" = 0 ] && [ "$quit" -lt 100 ] && [ "$quit_yellow" -ge 200 ]
}

# Eight centred white lines on rows 3 to 24, nothing between them, the prompt
# below, no title art and no eyes.
is_story_screen() {
  local s=$1 row ok=0 lines="" gaps="" centre
  for row in 3 6 9 12 15 18 21 24; do
    cells "$s" 0 "$row" 79 "$row"
    centre=$(awk -v a="$xmin" -v b="$xmax" 'BEGIN { printf "%.2f", (a + b + 1) / 2 / 12 }')
    lines="$lines $row:${white}px@${centre}"
    if [ "$white" -lt 150 ] || ! awk -v c="$centre" 'BEGIN { exit !(c >= 42.25 && c <= 44.25) }'; then
      ok=1
    fi
  done
  # The rows between the lines, clear of the lines' descenders.
  for row in 1 2 5 8 11 14 17 20 23; do
    cells "$s" 0 "$row" 79 "$row"
    [ "$lit" = 0 ] || { ok=1; gaps="$gaps $row:$lit"; }
  done
  local prompt outside redpx
  cells "$s" 26 26 60 28; prompt=$yellow
  cells "$s" 0 25 24 29; outside=$lit
  cells "$s" 62 25 79 29; outside=$((outside + lit))
  cells "$s" 25 25 61 25; outside=$((outside + lit))
  cells "$s" 25 29 61 29; outside=$((outside + lit))
  cells "$s" 0 0 79 29; redpx=$red
  measured="text rows (row:white px@centre column):$lines; lit px between lines:${gaps:- none}; prompt yellow px: $prompt; lit px on rows 25-29 outside the prompt: $outside; red px: $redpx"
  [ "$ok" = 0 ] && [ "$prompt" -ge 100 ] && [ "$outside" = 0 ] && [ "$redpx" = 0 ]
}

# Room 0 with the player at (10, 10): the lit rectangle around it (columns to
# 26, rows 2 to 18 at full battery), black beyond, the HUD on row 1.
is_room0() {
  local s=$1 area right_edge bottom_edge player dark below hud_left hud_right
  cells "$s" 0 3 26 18; area=$lit
  cells "$s" 24 3 26 18; right_edge=$lit
  cells "$s" 0 18 26 18; bottom_edge=$lit
  cells "$s" 9 9 11 11; player=$lit
  cells "$s" 28 3 78 29; dark=$lit
  cells "$s" 0 19 78 29; below=$lit
  cells "$s" 0 1 25 1; hud_left=$white
  cells "$s" 54 1 79 1; hud_right=$white
  measured="lit px in the lit rectangle: $area (columns 24-26: $right_edge, row 18: $bottom_edge), in the player's cells (9-11,9-11): $player; lit px right of column 27: $dark, below row 18: $below; HUD white px on row 1: left $hud_left, right $hud_right"
  [ "$area" -ge 1000 ] && [ "$right_edge" -gt 0 ] && [ "$bottom_edge" -gt 0 ] && [ "$player" -ge 100 ] &&
    [ "$dark" = 0 ] && [ "$below" = 0 ] &&
    [ "$hud_left" -ge 300 ] && [ "$hud_right" -ge 300 ]
}

# Title art in a translucent white: lit, but nothing full white, no eyes.
is_dim() {
  is_title "$1"
  local art=$? art_measured=$measured bright redpx
  cells "$1" 0 0 79 29; bright=$white redpx=$red
  measured="$art_measured; full white px: $bright, red px: $redpx"
  [ "$art" = 0 ] && [ "$bright" = 0 ] && [ "$redpx" = 0 ]
}

# Where things are in play: the player's glyphs (rows 9-11 right of the wall)
# and the lit part of the room below the HUD, as pixel columns.
where() {
  cells "$1" 3 9 78 11
  player_from=$xmin player_to=$xmax
  cells "$1" 0 3 78 29
  light_from=$xmin light_to=$xmax
}

# Silence from OpenAL's writer measures an RMS of about 0.00002; the music
# about 0.06.
sounding() { awk -v r="${1:-0}" 'BEGIN { exit !(r > 0.01) }'; }

# ================================================================================
# Run 1
play run1
pass "run 1: window $wid"

# --- 1. Start screen ------------------------------------------------------------
# The art of the first start screen fades in from its file's colour, black,
# and the music starts with the first frames: it sounds while the art is
# still dim. Then the menu and the eyes open. Each is waited for, in order.
sleep 0.3
shoot 1-fading
if is_black 1-fading; then
  pass "1. the start screen begins black"
else
  fail "1. the start screen is not black at first: $measured"
fi
if poll 1-dim 15 is_dim; then
  pass "1. the art fades in: dim, no menu yet"
  note "$measured"
  read -r dim_len dim_rms < <(wav_snapshot at-dim)
  if sounding "$dim_rms"; then
    pass "7. the music sounds already while the art fades in: it starts with the first frames (RMS $dim_rms over ${dim_len} s)"
  else
    fail "7. the mix is silent while the art fades in (RMS ${dim_rms:-?} over ${dim_len:-?} s): the music did not start with the screen"
  fi
else
  fail "1. no dim art seen while fading in: $measured"
fi
if poll 1-start 20 start_screen; then
  pass "1. start screen: menu and title art"
  read -r menu_len menu_rms < <(wav_snapshot at-menu)
  menu_tail_rms=$(rms_of "$scratch/at-menu.wav" "$(awk -v l="$menu_len" 'BEGIN { printf "%.3f", (l > 1) ? l - 1 : 0 }')" 1)
  # The eyes blink closed now and then: a few more shots.
  if has_eyes 1-start || poll 1-start 10 has_eyes; then
    pass "1. the red eyes are open"
    note "$eyes_measured"
  else
    fail "1. no red eyes in 10 s of shots: $eyes_measured"
  fi
  is_title 1-start || fail "1. title art: $measured"
  # --- 7. The music ------------------------------------------------------------
  music="when the menu showed the mix held ${menu_len:-?} s, RMS ${menu_rms:-?} (${menu_tail_rms:-?} in its last second)"
  if sounding "$menu_rms" && sounding "$menu_tail_rms"; then
    pass "7. the music reaches the output: $music"
  else
    fail "7. the start screen is silent: $music"
  fi
else
  fail "1. start screen not shown: $measured"
fi

# --- 2. Instructions -------------------------------------------------------------
tap i
if poll 2-instructions 10 is_instructions; then
  pass "2. I shows the instructions"
  note "$measured"
else
  fail "2. no instructions after I: $measured"
fi
tap i
if poll 2-menu-again 10 is_menu; then
  pass "2. I again brings the menu back"
  note "$measured"
else
  fail "2. the menu did not come back after I again: $measured"
fi

# --- 3. Story ----------------------------------------------------------------------
tap Return
if poll 3-story 10 is_story_screen; then
  pass "3. ENTER shows the story screen"
  note "$measured"
else
  fail "3. no story screen after ENTER: $measured"
fi

# --- 4. Room 0 ---------------------------------------------------------------------
tap Return
if poll 4-room0 10 is_room0; then
  pass "4. ENTER starts play in room 0"
  note "$measured"
else
  fail "4. not in room 0 after ENTER: $measured"
fi

# --- 5. Walking ---------------------------------------------------------------------
# Standing still first: nothing moves without a key.
sleep 0.4
shoot 5-standing
where 4-room0
before="$player_from $player_to $light_from $light_to"
where 5-standing
# The legs animate: a few pixels of the extent may change.
read -r p0 p1 _ _ <<<"$before"
if [ "$player_from" -ge 0 ] && [ $((player_from - p0)) -le 3 ] && [ $((p0 - player_from)) -le 3 ] &&
   [ $((player_to - p1)) -le 3 ] && [ $((p1 - player_to)) -le 3 ]; then
  pass "5. without a key the player stays put (player px $p0-$p1, then $player_from-$player_to)"
else
  fail "5. the player moved without a key: player px $p0-$p1, then $player_from-$player_to"
fi
# How far a second of walking goes depends on how many frames the machine
# ran in it: only the direction and the light going along are checked.
hold_key d 1
shoot 5-walked
where 5-walked
read -r p0 p1 l0 l1 <<<"$before"
moved=$(((player_from - p0) / 12))
shifted=$(((light_from - l0) / 12))
shifted_right=$(((light_to - l1) / 12))
cells 5-walked 0 0 2 18
wall_left=$lit
walk="player px $p0-$p1 -> $player_from-$player_to ($moved cells), lit px $l0-$l1 -> $light_from-$light_to (left edge $shifted cells, right edge $shifted_right cells); lit px left of column 3: $wall_left"
if [ "$player_from" -ge 0 ] && [ "$moved" -ge 2 ] && [ "$shifted" -ge 2 ] && [ "$shifted_right" -ge 2 ] && [ "$wall_left" = 0 ]; then
  pass "5. holding D walks the player right and the light with it"
  note "$walk"
else
  fail "5. holding D: $walk"
fi

# --- 8. Q in play, then Q on the start screen -------------------------------------
tap q
# The earlier ENTER left the shared art black: the new screen starts dark.
if poll 8-after-q 10 is_black; then
  pass "8. Q leaves play: the window goes black"
else
  fail "8. the window did not go black after Q: $measured"
fi
if poll 8-start-again 20 start_screen; then
  pass "8. the start screen is back with its menu"
  note "$measured"
  if has_eyes 8-start-again; then note "$eyes_measured"; else note "eyes closed in this shot: $eyes_measured"; fi
else
  fail "8. no start screen after Q in play: $measured"
fi
read -r end_len end_rms < <(wav_snapshot at-end)
tap q
if wait_exit 20000; then
  if [ "$status" = 0 ]; then
    pass "8. Q on the start screen ends the program with status 0"
  else
    fail "8. Q on the start screen ended the program with status $status"
    echo "--- stderr"; cat "$scratch/run1.stderr"
  fi
else
  fail "8. the program still runs 20 s after Q on the start screen"
fi
if [ -n "$(game_windows)" ]; then
  fail "8. the window is still there after the program ended"
else
  pass "8. the window is gone"
fi

# --- 6. The log -------------------------------------------------------------------------
first_line=$(head -n1 "$log" 2>/dev/null)
if echo "$first_line" | grep -qE "${log_stamp}LogManager started up\$"; then
  pass "6. log line 1: \"$first_line\""
else
  fail "6. log line 1 is \"$first_line\""
fi
titles=$(log_count "Ghost of Tolvak")
sprites=$(log_count "Loaded sprite successfully")
populated=$(log_count "Populated World!")
unstamped=$(grep -cvE "$log_stamp" "$log")
errors=$(grep -E 'Unable to load from file|File not found|Did not find tag|Error at line|Error reading' "$log" | head -n3)
log_summary="$(wc -l <"$log") lines; \"Ghost of Tolvak\" $titles, \"Loaded sprite successfully\" $sprites, \"Populated World!\" $populated, lines without the time prefix $unstamped"
if [ "$titles" = 1 ] && [ "$sprites" = 67 ] && [ "$populated" = 1 ] && [ "$unstamped" = 0 ] && [ -z "$errors" ]; then
  pass "6. log: $log_summary, no load errors"
else
  fail "6. log: $log_summary${errors:+; errors: $errors}"
fi
note "the whole first run's mix: ${end_len:-?} s, RMS ${end_rms:-?}"

# ================================================================================
# --- 9. Run 2: closing the window mid-game ---------------------------------------------
play run2
pass "run 2: window $wid"
# ENTER works before the menu is there; the first frames must have run.
if poll 9-start 15 is_title; then
  note "9. title art visible: $measured"
else
  fail "9. no title art: $measured"
fi
tap Return
poll 9-story 10 is_story_screen || fail "9. no story screen after ENTER: $measured"
tap Return
if poll 9-room0 10 is_room0; then
  pass "9. in play in room 0"
else
  fail "9. not in room 0 after two ENTERs: $measured"
fi
read -r room_len _ < <(wav_snapshot at-room)
sleep 1
"$close_window" "$wid" || fail "9. close-window could not send the close request"
if wait_exit 20000; then
  if [ "$status" = 0 ]; then
    pass "9. closing the window mid-game ends the program with status 0"
  else
    fail "9. closing the window mid-game ended the program with status $status"
    echo "--- stderr"; cat "$scratch/run2.stderr"
  fi
else
  fail "9. the program still runs 20 s after the close request"
fi
[ -z "$(game_windows)" ] || fail "9. the window is still there"
# The music goes on in play: from room 0 on to just before the close, with
# no steps and no ghost yet, nothing else sounds.
wav_len=$(soxi -D "$wav" 2>/dev/null)
span=$(awk -v a="${room_len:-0}" -v l="${wav_len:-0}" 'BEGIN { printf "%.3f %.3f", a, l - a - 0.3 }')
play_rms=$(rms_of "$wav" $span)
if awk -v r="${play_rms:-0}" -v s="${span#* }" 'BEGIN { exit !(r > 0.01 && s >= 0.5) }'; then
  pass "9. the music plays on in play: RMS ${play_rms} over ${span#* } s from room 0 to the close"
else
  fail "9. no music in play: RMS ${play_rms:-?} over ${span#* } s from room 0 (at ${room_len:-?} s) to the close (mix of ${wav_len:-?} s)"
fi
lines=$(wc -l <"$log")
last_line=$(tail -n1 "$log")
if [ "$lines" -ge 3 ] && log_whole "$log" && [ "$(log_count "Populated World!")" = 1 ]; then
  pass "9. the log is intact: $lines lines, all time-prefixed, the last complete: \"$last_line\""
else
  fail "9. the log after the close: $lines lines, $(grep -cvE "$log_stamp" "$log") without the time prefix, last line \"$last_line\""
fi

echo "took $((($(now_ms) - started_ms) / 1000)) s"
[ "$failures" = 0 ] || echo "screenshots: set QV_E2E_SHOTS=FOLDER to keep them" >&2
finish "$scratch/run1.stderr" "$scratch/run2.stderr"

#!/usr/bin/env bash
# The desktop controls of the real program, driven from outside with real
# keys and read back with screenshots: a resized window shows the whole
# picture letterboxed, F11 and Alt+Enter switch to fullscreen and back with
# the game going on where it was, F12 saves a screenshot, M mutes the mix.
#   desktop.sh GAME CELL-PIXELS REPO
# Run 1 on a 1920 x 1080 screen, where a 1600 x 900 window fits whole (a
# screenshot shows only what is on the screen); run 2 on 1280 x 1024.
# Set QV_E2E_SHOTS to a folder to keep the screenshots.
set -uo pipefail

note() { echo "   $*"; }
on_cleanup() {
  if [ -n "${QV_E2E_SHOTS:-}" ]; then
    mkdir -p "$QV_E2E_SHOTS" && cp "$shots"/*.png "$pictures"/*.png "$QV_E2E_SHOTS"/ 2>/dev/null &&
      echo "screenshots copied to $QV_E2E_SHOTS"
  fi
}
source "$(dirname "$0")/common.sh"
take_arguments GAME CELL-PIXELS REPO -- "$@"
# F12 saves there (common.sh points XDG_PICTURES_DIR into the scratch folder).
pictures=$XDG_PICTURES_DIR
need_tools Xvfb xdotool xwd convert identify sox

# --- Helpers -------------------------------------------------------------------
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }

# area FILE X Y W H: pixel counts of that rectangle of a picture, as the shell
# variables lit white red yellow magenta, and the extent of its lit pixels
# xmin xmax ymin ymax in the picture's own pixels. All -1 when unreadable.
area() {
  local out crop="$scratch/crop.png"
  lit=-1 white=-1 red=-1 yellow=-1 magenta=-1 xmin=-1 xmax=-1 ymin=-1 ymax=-1
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$crop" 2>/dev/null || return 0
  out=$("$cell_pixels" "$crop" 0 0 9999 9999) || return 0
  [[ "$out" =~ ^([a-z]+=-?[0-9]+\ ?)+$ ]] || return 0
  eval "$out"
  if [ "$xmin" -ge 0 ]; then
    xmin=$((xmin + $2)) xmax=$((xmax + $2)) ymin=$((ymin + $3)) ymax=$((ymax + $3))
  fi
}

# windowed SHOT CHECK: the shot is of a 1024 x 768 window and CHECK holds.
windowed() {
  local size
  size=$(size_of "$shots/$1.png")
  "$2" "$1" || return 1
  measured="$size, $measured"
  [ "$size" = 1024x768 ]
}

# The start screen with its menu, which comes 130 frames after the first.
menu_shown() {
  is_title "$1" || return 1
  local art=$measured
  cells "$1" 27 15 53 16
  measured="$art; white px of the menu's first two lines: $white"
  [ "$white" -ge 600 ]
}

# Room 0: the HUD on row 1 and the player's glyphs on rows 9 to 11, whose
# left and right edges go to player_from and player_to. Nothing else there
# is lit but the ghost, when it comes near.
player_in_play() {
  local hud
  cells "$1" 0 1 79 1; hud=$white
  cells "$1" 3 9 78 11
  player_from=$xmin player_to=$xmax
  measured="HUD white px: $hud, player's px on rows 9-11: $lit from x = $xmin to $xmax"
  [ "$hud" -ge 300 ] && [ "$lit" -ge 100 ]
}

# The extent of the start screen's lit pixels in a 1024 x 768 shot, for
# telling where its art lands when scaled.
ref_lit=-1 ref_x0=-1 ref_x1=-1 ref_y0=-1 ref_y1=-1
reference() {
  area "$shots/$1.png" 0 0 1024 768
  ref_lit=$lit ref_x0=$xmin ref_x1=$xmax ref_y0=$ymin ref_y1=$ymax
}

# letterboxed SHOT W H X Y PW PH: the shot is W x H; outside the picture
# rectangle (X, Y, PW, PH) all is black; inside, the start screen's art spans
# what it spans in the reference with the cells' size, moved to (X, Y), give
# or take 3 px: drawn at the window's size, a cell is PW / 80 by PH / 30
# whole pixels (12 x 25 in the reference).
letterboxed() {
  local shot=$1 w=$2 h=$3 x=$4 y=$5 pw=$6 ph=$7 file="$shots/$1.png" size bars=0 expected
  size=$(size_of "$file")
  [ "$size" = "${w}x${h}" ] || { measured="the shot is $size, not ${w}x${h}"; return 1; }
  if [ "$x" -gt 0 ]; then
    area "$file" 0 0 "$x" "$h"; bars=$((bars + lit))
    area "$file" $((x + pw)) 0 $((w - x - pw)) "$h"; bars=$((bars + lit))
  fi
  if [ "$y" -gt 0 ]; then
    area "$file" 0 0 "$w" "$y"; bars=$((bars + lit))
    area "$file" 0 $((y + ph)) "$w" $((h - y - ph)); bars=$((bars + lit))
  fi
  area "$file" "$x" "$y" "$pw" "$ph"
  expected=$(awk -v sx="$pw" -v sy="$ph" -v x="$x" -v y="$y" -v a="$ref_x0" -v b="$ref_x1" -v c="$ref_y0" -v d="$ref_y1" \
    'BEGIN { sx = int(sx / 80) / 12; sy = int(sy / 30) / 25; printf "%d %d %d %d", x + a * sx, x + (b + 1) * sx - 1, y + c * sy, y + (d + 1) * sy - 1 }')
  measured="$size, lit px in the bars: $bars; the art spans x $xmin-$xmax, y $ymin-$ymax (from the 1024 x 768 shot, in cells of its size: $expected); $lit lit px (1024 x 768: $ref_lit)"
  [ "$bars" = 0 ] && [ "$lit" -ge 2000 ] && awk -v e="$expected" -v m="$xmin $xmax $ymin $ymax" 'BEGIN {
    split(e, want, " "); split(m, got, " ")
    for (i = 1; i <= 4; ++i) if (got[i] - want[i] > 3 || want[i] - got[i] > 3) exit 1
  }'
}

# shown W H X Y SHOT CHECK ARGS...: the window is W x H at (X, Y), and then
# CHECK SHOT ARGS holds of its screenshot.
shown() {
  await_geometry "$1" "$2" "$3" "$4" || return 1
  local shot=$5
  shift 5
  poll "$shot" 10 "$@"
}

# start_run NAME: the game in a folder of its own, mixing its sound into
# NAME.wav, its screenshots going to the pictures folder; waits for the menu
# and takes the reference shot NAME-title.
start_run() {
  wave_conf "$1"
  start_game "$1" "$wave_env"
  if ! await_window; then
    fail "no game window on $DISPLAY"
    no_window "$1"
    exit 1
  fi
  if poll "$1-title" 30 windowed menu_shown; then
    reference "$1-title"
    pass "$1: the start screen in a 1024 x 768 window; its lit px span x $ref_x0-$ref_x1, y $ref_y0-$ref_y1"
  else
    fail "$1: no start screen: $measured"
  fi
}

# ================================================================================
# Run 1: resizing, and fullscreen on a wide screen
start_display 1920x1080x24
start_run wide
# Centred, so that the whole window is on the screen.
xdotool windowmove "$wid" 160 90
xdotool windowsize "$wid" 1600 900
expect "1. a 1600 x 900 window shows the picture 1200 x 900 from x = 200, black bars left and right" \
  poll wide-1600x900 10 letterboxed 1600 900 200 0 1200 900
xdotool windowmove "$wid" 460 40
xdotool windowsize "$wid" 1000 1000
expect "1. a 1000 x 1000 window shows the picture 1000 x 750 from y = 125, black bars above and below" \
  poll wide-1000x1000 10 letterboxed 1000 1000 0 125 1000 750

tap F11
expect "1. F11 on a 1920 x 1080 screen: the window fills it, the picture 1440 x 1080 between bars left and right" \
  shown 1920 1080 0 0 wide-fullscreen letterboxed 1920 1080 240 0 1440 1080
tap F11
expect "1. F11 again: the 1000 x 1000 window it was, centred at (460, 40), the start screen in it" \
  shown 1000 1000 460 40 wide-back letterboxed 1000 1000 0 125 1000 750
quit_from_title "run 1"
expect "1. the window's size as the player left it is kept in the settings" \
  grep -qx "window = 1000x1000" "$settings_file"
# Run 2 is a player's first: the monitor chooses the window again.
rm -f "$settings_file"

# ================================================================================
# Run 2: fullscreen, screenshots, Alt+Enter and mute on 1280 x 1024, on a
# screen of its own
start_display
start_run square

# --- 2. F11 and F12 in fullscreen ------------------------------------------------
tap F11
expect "2. F11: the window fills the 1280 x 1024 screen, the picture 1280 x 960 between bars above and below" \
  shown 1280 1024 0 0 square-fullscreen letterboxed 1280 1024 0 32 1280 960

# shot_saved N W H: the log says where the Nth screenshot went (waited for):
# in the pictures folder, named for the game and the time, W x H, not black.
shot_saved() {
  local deadline=$(($(now_ms) + 20000))
  shot_file=""
  while [ -z "$shot_file" ] && [ "$(now_ms)" -lt "$deadline" ]; do
    sleep 0.1
    shot_file=$(log_messages "$log" | sed -n 's/^Screenshot saved to //p' | sed -n "${1}p")
  done
  [ -n "$shot_file" ] || { measured="the log names no screenshot $1: $(log_messages "$log" | grep Screenshot)"; return 1; }
  area "$shot_file" 0 0 "$2" "$3"
  measured="$shot_file: $(size_of "$shot_file"), $lit lit px"
  [ "$(dirname "$shot_file")" = "$pictures" ] &&
    [[ "$(basename "$shot_file")" =~ ^ghost-of-tolvak-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png$ ]] &&
    [ "$(size_of "$shot_file")" = "${2}x${3}" ] && [ "$lit" -ge 2000 ]
}
tap F12
expect "2. F12 in fullscreen saves the picture without the bars" shot_saved 1 1280 960

tap F11
expect "2. F11 again: the 1024 x 768 window centred at (128, 128), the start screen going on in it" \
  shown 1024 768 128 128 square-back windowed is_title

# --- 3. Alt+Enter on the story screen ----------------------------------------------
tap Return
expect "3. ENTER after the switches: the story screen" poll square-story 10 windowed is_story
tap alt+Return
expect "3. Alt+Enter: fullscreen" await_geometry 1280 1024 0 0
sleep 0.5
tap alt+Return
sleep 0.5
expect "3. Alt+Enter again: the window, and still the story screen (the game heard no ENTER)" \
  shown 1024 768 128 128 square-story-again windowed is_story
tap Return
player_from=-1 player_to=-1
expect "3. ENTER: room 0" poll square-room0 10 windowed player_in_play
start_x=$player_from start_to=$player_to

# --- 4. A key held across a switch --------------------------------------------------
# D goes down, then F11 with D still held: the game hears D go up at the
# switch, so the player walks until then and stands still after it, however
# long D stays down. Two fullscreen shots a second apart, D held all along,
# show him in the same place: the player's glyphs on rows 9 to 11 of the
# picture, columns 3 on (cells of 16 x 32 px, below the bar of 32 px). A ghost
# drifting near moves one edge of what is lit there, never both; walking
# on, the player would move both by many cells.
player_x_fullscreen() {
  area "$shots/$1.png" 48 $((32 + 9 * 32)) $((77 * 16)) $((3 * 32))
  measured="lit px on rows 9-11 of the fullscreen picture: $lit from x = $xmin to $xmax"
  [ "$lit" -ge 100 ]
}
# near A B: A and B are within 4 px (the legs' animation).
near() { [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 - $2)) -le 4 ] && [ $(($2 - $1)) -le 4 ]; }
xdotool keydown d
sleep 0.4
tap F11
if shown 1280 1024 0 0 square-held-1 player_x_fullscreen; then
  sleep 0.3
  shoot square-held-1
  player_x_fullscreen square-held-1
  first="$xmin $xmax"
  sleep 1
  shoot square-held-2
  player_x_fullscreen square-held-2
  read -r x0 x1 <<<"$first"
  if near "$x0" "$xmin" || near "$x1" "$xmax"; then
    pass "4. D held across F11: the player stands still after the switch (x = $x0-$x1, then $xmin-$xmax px a second later)"
  else
    fail "4. D held across F11: the player walked on after the switch, x = $x0-$x1, then $xmin-$xmax px a second later"
  fi
else
  fail "4. after D and F11: $measured"
fi
xdotool keyup d
sleep 0.3
tap F11
if shown 1024 768 128 128 square-walked windowed player_in_play; then
  # A ghost near him moves one edge of what is lit; the other tells the walk.
  walked=$(((player_from - start_x) / 12))
  walked_to=$(((player_to - start_to) / 12))
  [ "$walked_to" -gt "$walked" ] && walked=$walked_to
  if [ "$start_x" -ge 0 ] && [ "$walked" -ge 3 ]; then
    pass "4. before the switch D walked the player $walked cells right"
  else
    fail "4. D before the switch: the player went from x = $start_x-$start_to to x = $player_from-$player_to px"
  fi
else
  fail "4. back in the window after D across F11: $measured"
fi
tap F12
shoot square-beside-f12
if shot_saved 2 1024 768; then
  pass "4. F12 in the window saves 1024 x 768"
  note "$measured"
  # A few frames apart: the player's legs may have moved, little else.
  saved_lit=$lit
  changed=$("$cell_pixels" --diff "$shot_file" "$shots/square-beside-f12.png" 0 0 79 29)
  if [[ "$changed" =~ ^changed=([0-9]+)$ ]] && [ $((BASH_REMATCH[1] * 20)) -le "$saved_lit" ]; then
    pass "4. the screenshot is what the window showed: $changed px of its $saved_lit lit ones differ from an xwd shot taken then"
  else
    fail "4. the screenshot and an xwd shot taken then differ: $changed"
  fi
else
  fail "4. F12 in the window: $measured"
fi

# --- 5. Mute ----------------------------------------------------------------------------
# Each stretch of the mix is taken once the log says the game heard the key.
read -r before_len _ < <(wav_snapshot before-mute)
tap m
await_log "Sound off" || fail "5. M: the log never says \"Sound off\""
read -r muted_from _ < <(wav_snapshot muted-from)
sleep 1.5
read -r muted_to _ < <(wav_snapshot muted-to)
tap m
await_log "Sound on" || fail "5. M again: the log never says \"Sound on\""
read -r loud_from _ < <(wav_snapshot loud-from)
sleep 1.5
read -r loud_to _ < <(wav_snapshot loud-to)
if [ "$(log_count "Sound off")" = 1 ] && [ "$(log_count "Sound on")" = 1 ]; then
  pass "5. M, M: the log says \"Sound off\", then \"Sound on\""
else
  fail "5. M, M: \"Sound off\" $(log_count "Sound off") times, \"Sound on\" $(log_count "Sound on") times in the log"
fi

# --- 6. Back to the title, and out ------------------------------------------------------
tap q
if poll square-title-again 30 windowed is_title; then
  quit_from_title "run 2"
else
  fail "6. Q in play did not lead back to the start screen: $measured"
fi

# Measured once the mix is complete.
span() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f %.3f", a + 0.1, b - a - 0.2 }'; }
rms_before=$(rms_of "$wav" $(span "$(awk -v l="${before_len:-0}" 'BEGIN { print (l > 1.5) ? l - 1.5 : 0 }')" "${before_len:-0}"))
rms_muted=$(rms_of "$wav" $(span "${muted_from:-0}" "${muted_to:-0}"))
rms_loud=$(rms_of "$wav" $(span "${loud_from:-0}" "${loud_to:-0}"))
mix="RMS ${rms_before:-?} before M, ${rms_muted:-?} muted (${muted_from:-?}-${muted_to:-?} s of the mix), ${rms_loud:-?} after M again"
if awk -v b="${rms_before:-0}" -v m="${rms_muted:-1}" -v l="${rms_loud:-0}" 'BEGIN { exit !(b > 0.01 && m < 0.001 && l > 0.01) }'; then
  pass "5. the music went silent with M and came back with M: $mix"
else
  fail "5. the mix: $mix"
fi

alarming=$(log_messages "$log" | grep -iE 'error|fail|unable|cannot|could not|warning' | head -n3)
if [ -z "$alarming" ] && [ "$(log_count "Fullscreen on")" = 3 ] && [ "$(log_count "Fullscreen off")" = 3 ]; then
  pass "6. the log: \"Fullscreen on\" and \"Fullscreen off\" 3 times each, nothing alarming"
else
  fail "6. the log: \"Fullscreen on\" $(log_count "Fullscreen on"), \"Fullscreen off\" $(log_count "Fullscreen off") times${alarming:+; $alarming}"
fi

[ "$failures" = 0 ] || echo "screenshots: set QV_E2E_SHOTS=FOLDER to keep them" >&2
finish "$scratch"/*.stderr

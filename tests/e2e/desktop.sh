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

if [ $# -ne 3 ]; then
  echo "usage: $0 GAME CELL-PIXELS REPO" >&2
  exit 2
fi
game=$(realpath "$1")
cell_pixels=$(realpath "$2")
repo=$(realpath "$3")

note() { echo "   $*"; }
on_cleanup() {
  if [ -n "${QV_E2E_SHOTS:-}" ]; then
    mkdir -p "$QV_E2E_SHOTS" && cp "$shots"/*.png "$pictures"/*.png "$QV_E2E_SHOTS"/ 2>/dev/null &&
      echo "screenshots copied to $QV_E2E_SHOTS"
  fi
}
source "$(dirname "$0")/common.sh"
shots="$scratch/shots"
pictures="$scratch/pictures"
mkdir -p "$shots" "$pictures"
for tool in Xvfb xdotool xwd convert identify sox; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed" >&2; exit 1; }
done

# --- Helpers -------------------------------------------------------------------
wid=""
shoot() { xwd -silent -id "$wid" 2>/dev/null | convert xwd:- "$shots/$1.png" 2>/dev/null; }
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }
geometry() { xdotool getwindowgeometry --shell "$wid" 2>/dev/null | tr '\n' ' '; }

# tap KEYS: a real key press (xdotool's "alt+Return" form too), held across a
# few frames so that the once-a-frame input pass sees it.
tap() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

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

# cells SHOT C0 R0 C1 R1: the same for a block of the grid's cells of a
# 1024 x 768 shot.
cells() { area "$shots/$1.png" $(($2 * 12)) $(($3 * 25)) $((($4 - $2 + 1) * 12)) $((($5 - $3 + 1) * 25)); }

# poll SHOT MILLISECONDS CHECK ARGS...: shoots until CHECK SHOT ARGS holds or
# the time is up; CHECK leaves what it measured in $measured.
measured=""
poll() {
  local shot=$1 deadline=$(($(now_ms) + $2)) check=$3
  shift 3
  while :; do
    if shoot "$shot"; then
      "$check" "$shot" "$@" && return 0
    else
      measured="no screenshot of window $wid"
    fi
    [ "$(now_ms)" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# The start screen at 1024 x 768: the art above and the title letters below.
is_title() {
  local top
  cells "$1" 0 0 79 9; top=$lit
  cells "$1" 0 25 79 29
  measured="$(size_of "$shots/$1.png"), lit px of the art: rows 0-9 $top, title letters rows 25-29 $lit"
  [ "$(size_of "$shots/$1.png")" = 1024x768 ] && [ "$top" -ge 2000 ] && [ "$lit" -ge 2000 ]
}

# The story: nothing at the top, the yellow prompt below.
is_story() {
  local top
  cells "$1" 0 0 79 1; top=$lit
  cells "$1" 26 26 60 28
  measured="lit px on rows 0-1: $top, yellow px of the prompt: $yellow"
  [ "$(size_of "$shots/$1.png")" = 1024x768 ] && [ "$top" = 0 ] && [ "$yellow" -ge 100 ]
}

# Room 0: the HUD on row 1 and the player's glyphs on rows 9 to 11.
is_play() {
  local hud
  cells "$1" 0 1 79 1; hud=$white
  cells "$1" 3 9 78 11
  player_from=$xmin
  measured="HUD white px: $hud, player's px on rows 9-11: $lit from x = $xmin"
  [ "$(size_of "$shots/$1.png")" = 1024x768 ] && [ "$hud" -ge 300 ] && [ "$lit" -ge 100 ]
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
# what it spans in the reference, scaled by PW / 1024 across and PH / 768
# down (the same: not stretched) and moved to (X, Y), give or take 3 px.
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
    'BEGIN { sx /= 1024; sy /= 768; printf "%d %d %d %d", x + a * sx, x + (b + 1) * sx - 1, y + c * sy, y + (d + 1) * sy - 1 }')
  measured="$size, lit px in the bars: $bars; the art spans x $xmin-$xmax, y $ymin-$ymax (from the 1024 x 768 shot, scaled: $expected); $lit lit px (1024 x 768: $ref_lit)"
  [ "$bars" = 0 ] && [ "$lit" -ge 2000 ] && awk -v e="$expected" -v m="$xmin $xmax $ymin $ymax" 'BEGIN {
    split(e, want, " "); split(m, got, " ")
    for (i = 1; i <= 4; ++i) if (got[i] - want[i] > 3 || want[i] - got[i] > 3) exit 1
  }'
}

# at_geometry W H X Y: the window (found anew: a switch makes a new one) is
# W x H at (X, Y).
at_geometry() {
  local got
  await_window || { measured="no window"; return 1; }
  got=$(geometry)
  measured="window $wid: $got"
  [[ "$got" == *" X=$3 Y=$4 WIDTH=$1 HEIGHT=$2 "* ]]
}

# wait_geometry W H X Y: at_geometry within 3 s.
wait_geometry() {
  local deadline=$(($(now_ms) + 3000))
  until at_geometry "$@"; do
    [ "$(now_ms)" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# shown W H X Y SHOT CHECK ARGS...: the window is W x H at (X, Y), and within
# 3 s CHECK SHOT ARGS holds of its screenshot.
shown() {
  wait_geometry "$1" "$2" "$3" "$4" || return 1
  local shot=$5
  shift 5
  poll "$shot" 3000 "$@"
}

# check WHAT COMMAND...: passes WHAT, with what was measured, when the
# command holds; fails it with what was measured otherwise.
check() {
  local what=$1
  shift
  measured=""
  if "$@"; then
    pass "$what"
    [ -z "$measured" ] || note "$measured"
  else
    fail "$what: $measured"
  fi
}

# start_run NAME: the game in a folder of its own, mixing its sound into
# NAME.wav, its screenshots going to the pictures folder; waits for the menu
# and takes the reference shot NAME-title.
start_run() {
  run_dir=$(make_run_dir "$1")
  log="$run_dir/quorvane.log"
  wave_conf "$1"
  (cd "$run_dir" && exec env -u ALSOFT_DRIVERS ALSOFT_CONF="$scratch/$1.alsoft.conf" XDG_PICTURES_DIR="$pictures" \
     "$game" >"$scratch/$1.stdout" 2>"$scratch/$1.stderr") &
  game_pid=$!
  if ! await_window; then
    echo "FAIL: no game window on $DISPLAY" >&2
    cat "$scratch/$1.stderr" >&2
    exit 1
  fi
  # The menu comes about 4.3 s after the first frame.
  sleep 4.5
  if poll "$1-title" 4000 is_title; then
    reference "$1-title"
    pass "$1: the start screen in a 1024 x 768 window; its lit px span x $ref_x0-$ref_x1, y $ref_y0-$ref_y1"
  else
    fail "$1: no start screen: $measured"
  fi
}

# quit_from_title NAME: Q on the start screen ends the game with status 0.
quit_from_title() {
  tap q
  if wait_exit 5000; then
    [ "$status" = 0 ] && pass "$1: Q ends the program with status 0" || fail "$1: Q ended the program with status $status"
  else
    fail "$1: the program still runs 5 s after Q"
  fi
}

# logged MESSAGE: how many lines of the log say exactly that.
logged() { log_messages "$log" | grep -cxF "$1"; }

# ================================================================================
# Run 1: resizing, and fullscreen on a wide screen
start_display 1920x1080x24
start_run wide
# Centred, so that the whole window is on the screen.
xdotool windowmove "$wid" 160 90
xdotool windowsize "$wid" 1600 900
check "1. a 1600 x 900 window shows the picture 1200 x 900 from x = 200, black bars left and right" \
  poll wide-1600x900 3000 letterboxed 1600 900 200 0 1200 900
xdotool windowmove "$wid" 460 40
xdotool windowsize "$wid" 1000 1000
check "1. a 1000 x 1000 window shows the picture 1000 x 750 from y = 125, black bars above and below" \
  poll wide-1000x1000 3000 letterboxed 1000 1000 0 125 1000 750

tap F11
check "1. F11 on a 1920 x 1080 screen: the window fills it, the picture 1440 x 1080 between bars left and right" \
  shown 1920 1080 0 0 wide-fullscreen letterboxed 1920 1080 240 0 1440 1080
tap F11
check "1. F11 again: a 1024 x 768 window centred at (448, 156), the start screen in it" \
  shown 1024 768 448 156 wide-back is_title
quit_from_title "run 1"

# Run 2 on a screen of its own; the first one goes.
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null

# ================================================================================
# Run 2: fullscreen, screenshots, Alt+Enter and mute on 1280 x 1024
start_display
start_run square

# --- 2. F11 and F12 in fullscreen ------------------------------------------------
tap F11
check "2. F11: the window fills the 1280 x 1024 screen, the picture 1280 x 960 between bars above and below" \
  shown 1280 1024 0 0 square-fullscreen letterboxed 1280 1024 0 32 1280 960

# shot_saved N W H: within 3 s the log says where the Nth screenshot went:
# in the pictures folder, named for the game and the time, W x H, not black.
shot_saved() {
  local deadline=$(($(now_ms) + 3000))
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
check "2. F12 in fullscreen saves the picture without the bars" shot_saved 1 1280 960

tap F11
check "2. F11 again: the 1024 x 768 window centred at (128, 128), the start screen going on in it" \
  shown 1024 768 128 128 square-back is_title

# --- 3. Alt+Enter on the story screen ----------------------------------------------
tap Return
check "3. ENTER after the switches: the story screen" poll square-story 2000 is_story
tap alt+Return
check "3. Alt+Enter: fullscreen" wait_geometry 1280 1024 0 0
sleep 0.5
tap alt+Return
sleep 0.5
check "3. Alt+Enter again: the window, and still the story screen (the game heard no ENTER)" \
  shown 1024 768 128 128 square-story-again is_story
tap Return
player_from=-1
check "3. ENTER: room 0" poll square-room0 2000 is_play
start_x=$player_from

# --- 4. A key held across a switch --------------------------------------------------
# D held 0.4 s, then F11 with D still held for 1.2 s: the game hears D go up
# at the switch and the player stops after some 9 cells (walking on for all
# 1.6 s takes him over 40).
xdotool keydown d
sleep 0.4
tap F11
sleep 1.2
xdotool keyup d
sleep 0.3
tap F11
if shown 1024 768 128 128 square-walked is_play; then
  walked=$(((player_from - start_x) / 12))
  if [ "$start_x" -ge 0 ] && [ "$walked" -ge 3 ] && [ "$walked" -le 16 ]; then
    pass "4. D held across F11 walks only until the switch: $walked cells"
  else
    fail "4. D held across F11: the player went from x = $start_x to x = $player_from px ($walked cells)"
  fi
else
  fail "4. after D across F11: $measured"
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
read -r before_len _ < <(wav_snapshot before-mute)
tap m
sleep 0.3
read -r muted_from _ < <(wav_snapshot muted-from)
sleep 1.5
read -r muted_to _ < <(wav_snapshot muted-to)
tap m
sleep 0.3
read -r loud_from _ < <(wav_snapshot loud-from)
sleep 1.5
read -r loud_to _ < <(wav_snapshot loud-to)
if [ "$(logged "Sound off")" = 1 ] && [ "$(logged "Sound on")" = 1 ]; then
  pass "5. M, M: the log says \"Sound off\", then \"Sound on\""
else
  fail "5. M, M: \"Sound off\" $(logged "Sound off") times, \"Sound on\" $(logged "Sound on") times in the log"
fi

# --- 6. Back to the title, and out ------------------------------------------------------
tap q
sleep 4
if poll square-title-again 4000 is_title; then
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
if [ -z "$alarming" ] && [ "$(logged "Fullscreen on")" = 3 ] && [ "$(logged "Fullscreen off")" = 3 ]; then
  pass "6. the log: \"Fullscreen on\" and \"Fullscreen off\" 3 times each, nothing alarming"
else
  fail "6. the log: \"Fullscreen on\" $(logged "Fullscreen on"), \"Fullscreen off\" $(logged "Fullscreen off") times${alarming:+; $alarming}"
fi

if [ "$failures" -ne 0 ]; then
  for file in "$scratch"/*.stderr; do
    echo "--- $file" >&2
    head -n 20 "$file" >&2
  done
  echo "screenshots: set QV_E2E_SHOTS=FOLDER to keep them" >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all checks passed"

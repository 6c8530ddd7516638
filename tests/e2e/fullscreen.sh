#!/usr/bin/env bash
# The window on screens of every size, from outside, under openbox: the first
# window fits the monitor it opens on, F11 asks the window manager for
# fullscreen the EWMH way (_NET_WM_STATE_FULLSCREEN, read back with xprop) on
# the monitor that holds the window while another monitor stays free, and
# F11 again puts the window back where it was. Pictures are drawn at the
# window's size: the start screen's art fills the picture between black bars.
#   fullscreen.sh GAME CELL-PIXELS REPO
# Set QV_E2E_SHOTS to a folder to keep the screenshots.
set -uo pipefail

on_cleanup() {
  if [ -n "${QV_E2E_SHOTS:-}" ]; then
    mkdir -p "$QV_E2E_SHOTS" && cp "$shots"/*.png "$QV_E2E_SHOTS"/ 2>/dev/null &&
      echo "screenshots copied to $QV_E2E_SHOTS"
  fi
}
source "$(dirname "$0")/common.sh"
take_arguments GAME CELL-PIXELS REPO -- "$@"
need_tools Xvfb openbox wmctrl xdotool xprop xrandr xwininfo xwd convert

# geometry: the game's window (its client area) as "X Y W H" in screen pixels.
geometry() {
  xwininfo -id "$wid" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
# fullscreen_state: true when the window's _NET_WM_STATE holds fullscreen.
fullscreen_state() { [[ "$(xprop -id "$wid" _NET_WM_STATE 2>/dev/null)" == *_NET_WM_STATE_FULLSCREEN* ]]; }
# await_state WANT (on or off) GEOMETRY: within 10 s the state is WANT and the
# window is GEOMETRY ("X Y W H"); measured says what was seen.
await_state() {
  local want=$1 place=$2 state
  for _ in $(seq 100); do
    state=off
    fullscreen_state && state=on
    measured="_NET_WM_STATE fullscreen $state, window at $(geometry)"
    [ "$state" = "$want" ] && [ "$(geometry)" = "$place" ] && return 0
    sleep 0.1
  done
  return 1
}
# art_between_bars SHOT X W: the shot's lit pixels all lie in the picture's
# columns X to X + W - 1, and the art reaches within a cell of both sides
# (the start screen's art spans its grid).
art_between_bars() {
  local out
  shoot "$1" || return 1
  out=$("$cell_pixels" "$shots/$1.png" 0 0 9999 9999) || return 1
  eval "$out"
  measured="$lit lit px from x = $xmin to $xmax, the picture from $2 to $(($2 + $3 - 1))"
  [ "$lit" -ge 2000 ] && [ "$xmin" -ge "$2" ] && [ "$xmin" -le $(($2 + $3 / 80)) ] &&
    [ "$xmax" -lt $(($2 + $3)) ] && [ "$xmax" -ge $(($2 + $3 - $3 / 80 * 6)) ]
}
# inside X Y W H MX MY MW MH: the first rectangle lies inside the second.
inside() { [ "$1" -ge "$5" ] && [ "$2" -ge "$6" ] && [ $(($1 + $3)) -le $(($5 + $7)) ] && [ $(($2 + $4)) -le $(($6 + $8)) ]; }

start_run() {
  start_game "$1"
  if ! await_window; then
    fail "$1: no game window on $DISPLAY"
    no_window "$1"
    exit 1
  fi
  # The start screen's fade.
  sleep 2
}

# --- 1. A 4K screen --------------------------------------------------------------
start_display 3840x2160x24
start_window_manager
start_run k4
read -r x y w h <<<"$(geometry)"
expect "1. the first window on a 3840 x 2160 screen is 2048 x 1536 (twice 1024 x 768), on the screen: at $x,$y" \
  eval '[ "$w $h" = "2048 1536" ] && inside $x $y $w $h 0 0 3840 2160'
before="$x $y $w $h"
tap F11
expect "1. F11 under openbox: the window manager makes it fullscreen, 3840 x 2160" await_state on "0 0 3840 2160"
note_state=$measured
expect "1. fullscreen at 4K, the picture 2880 x 2160 drawn between bars ($note_state)" poll k4-full 10 art_between_bars 480 2880
tap F11
expect "1. F11 again: the window where it was, $before" await_state off "$before"
expect "1. and the picture 2048 x 1536 fills it" poll k4-back 10 art_between_bars 0 2048
quit_from_title "1. 4K"

# --- 2. Two monitors side by side ------------------------------------------------
start_display 3840x1080x24
if xrandr --setmonitor left 1920/508x1080/286+0+0 none >/dev/null 2>&1 &&
   xrandr --setmonitor right 1920/508x1080/286+1920+0 none >/dev/null 2>&1; then
  start_window_manager
  # The pointer on the right monitor: the window opens there.
  xdotool mousemove 2880 540
  start_run twin
  read -r x y w h <<<"$(geometry)"
  expect "2. the first window is 1024 x 768 on the right monitor, under the pointer: at $x,$y" \
    eval '[ "$w $h" = "1024 768" ] && inside $x $y $w $h 1920 0 1920 1080'
  before="$x $y $w $h"
  tap F11
  expect "2. F11: fullscreen on the right monitor alone, the left one free" await_state on "1920 0 1920 1080"
  expect "2. the picture 1440 x 1080 between bars" poll twin-full 10 art_between_bars 240 1440
  tap F11
  expect "2. F11 again: the window where it was, $before" await_state off "$before"
  quit_from_title "2. two monitors"
else
  fail "2. xrandr could not make two monitors on $DISPLAY"
fi

# --- 3. A small screen -----------------------------------------------------------
start_display 800x600x24
start_window_manager
start_run small
read -r x y w h <<<"$(geometry)"
expect "3. on an 800 x 600 screen the first window is at most that, on the screen: $x,$y ${w}x$h" \
  eval 'inside $x $y $w $h 0 0 800 600 && [ "$w" -ge 700 ]'
# The engine rounds the picture to the nearest pixel.
picture_w=$(((h * 1024 + 384) / 768 < w ? (h * 1024 + 384) / 768 : w))
expect "3. the whole picture is drawn in it, not clipped" poll small-window 10 art_between_bars $(((w - picture_w) / 2)) "$picture_w"
quit_from_title "3. small screen"

finish "$scratch/k4.stderr" "$scratch/twin.stderr" "$scratch/small.stderr"

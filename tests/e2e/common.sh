# Shared by the end-to-end scripts (sourced): the command line, checks that
# count failures, a scratch folder cleaned up on exit, an X server of the
# test's own with a window manager when asked, the game started in run
# folders that link its data, screenshots read cell by cell, keys, the log
# and the sound.
#
# A script sources this file first, then names its arguments:
#   source "$(dirname "$0")/common.sh"
#   take_arguments GAME CELL-PIXELS REPO -- "$@"
#   start_display
#   start_game run1 && await_window || { no_window run1; exit 1; }
#   poll title 10 is_title || fail "no start screen: $measured"
#   tap Return
#   ...
#   finish "$scratch/run1.stderr"
# It may define on_cleanup, which runs before the scratch folder goes.
#
# On a desktop with a window manager, for focus and pause tests:
#   start_display
#   start_window_manager                      # openbox, until it manages windows
#   start_game run && await_window || ...
#   other=$(open_other_window "look away")   # a new window: it takes the focus
#   focus_window "$wid"                       # the game's window gets it back
#   [ "$(focused_window)" = "$wid" ]
#
# Nothing a run does reaches the real home: XDG_CONFIG_HOME, XDG_STATE_HOME
# and XDG_PICTURES_DIR point into the scratch folder, so the game's
# settings ($settings_file), its log when it runs outside its data folder
# and its screenshots stay there. Every game of one script shares them, as
# one player's games do.

title="Ghost Of Tolvak"
# The time before every line of the log (an extended regular expression).
log_stamp='^[0-9]{2}:[0-9]{2}:[0-9]{2}: '

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
# expect WHAT COMMAND...: one check, passed when COMMAND succeeds, with what
# the command left in $measured, if anything, on a line of its own or after
# the failure.
expect() {
  local what=$1
  shift
  measured=""
  if "$@"; then
    pass "$what"
    [ -z "$measured" ] || echo "   $measured"
  else
    fail "$what${measured:+: $measured}"
  fi
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# secs MILLISECONDS: as seconds for sleep, 1234 -> 1.234.
secs() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvak-e2e-XXXXXX")
shots="$scratch/shots"
mkdir -p "$shots" "$scratch/config" "$scratch/state" "$scratch/pictures"
export XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" XDG_PICTURES_DIR="$scratch/pictures"
settings_file="$XDG_CONFIG_HOME/ghost-of-tolvak/settings.ini"

xvfb_pid=""
game_pid=""
wm_pid=""
# Helpers' processes (other windows) are listed in this file, so that one
# started in a subshell, as in $(open_other_window), still ends at cleanup.
helper_pids="$scratch/helper-pids"
# stop_pid PID: ends that process of ours, if it still runs.
stop_pid() {
  if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
  fi
}
stop_helpers() {
  local pid
  if [ -f "$helper_pids" ]; then
    while read -r pid; do stop_pid "$pid"; done <"$helper_pids"
    rm -f "$helper_pids"
  fi
}
cleanup() {
  stop_pid "$game_pid"
  stop_helpers
  stop_pid "$wm_pid"
  stop_pid "$xvfb_pid"
  if declare -F on_cleanup >/dev/null; then
    on_cleanup
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# take_arguments NAME... -- "$@": the script's arguments, one for each NAME,
# made absolute into the variable of that name in lower case with - as _
# (GAME -> game, CLOSE-WINDOW -> close_window, CELL-PIXELS -> cell_pixels,
# GAME-TESTS -> game_tests, REPO -> repo). Wrong count: the usage, exit 2.
take_arguments() {
  local names=() name
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    names+=("$1")
    shift
  done
  shift
  if [ $# -ne ${#names[@]} ]; then
    echo "usage: $0 ${names[*]}" >&2
    exit 2
  fi
  for name in "${names[@]}"; do
    name=${name,,}
    printf -v "${name//-/_}" '%s' "$(realpath "$1")"
    shift
  done
}

# need_tools TOOL...: stops the script when one is not installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed" >&2; exit 1; }
  done
}

# finish [FILE...]: the end of a script. With failures, the first lines of
# each FILE, the count and exit 1; otherwise "all checks passed".
finish() {
  local file
  if [ "$failures" -ne 0 ]; then
    for file in "$@"; do
      echo "--- $file" >&2
      head -n 30 "$file" >&2 2>/dev/null
    done
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# make_run_dir NAME: a folder in the scratch folder that links the game's
# data, as the source tree holds it: the game reads it relative to the
# working folder and writes its log, quorvane.log, there.
make_run_dir() {
  local dir="$scratch/$1"
  mkdir -p "$dir"
  for name in qv-font.ttf sprites sounds; do
    if [ -e "$repo/$name" ]; then
      ln -s "$repo/$name" "$dir/$name"
    fi
  done
  echo "$dir"
}

# --- The X server and the window manager ----------------------------------------

# start_display [SCREEN]: an Xvfb of our own when there is one, so parallel
# runs never race for a display; otherwise $DISPLAY. SCREEN is Xvfb's
# -screen geometry, 1280x1024x24 unless given. -noreset: a plain Xvfb resets
# when its last client leaves, and a game started by the next check in that
# moment is refused (a desktop's server always has other clients). A second
# call replaces the server of the first, window manager and all.
start_display() {
  if command -v Xvfb >/dev/null 2>&1; then
    stop_display
    rm -f "$scratch/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.err" &
    xvfb_pid=$!
    for _ in $(seq 200); do
      [ -s "$scratch/display" ] && break
      sleep 0.05
    done
    if [ ! -s "$scratch/display" ]; then
      echo "Xvfb did not start:" >&2
      cat "$scratch/xvfb.err" >&2
      exit 1
    fi
    export DISPLAY=":$(head -n1 "$scratch/display")"
    unset XAUTHORITY
  elif [ -z "${DISPLAY:-}" ]; then
    echo "no Xvfb and no DISPLAY: cannot run" >&2
    exit 1
  fi
  echo "display $DISPLAY"
}

# stop_display: ends our X server and what ran on it (not a $DISPLAY we were
# given).
stop_display() {
  stop_helpers
  stop_pid "$wm_pid"
  stop_pid "$xvfb_pid"
  wm_pid="" xvfb_pid=""
}

# start_window_manager: openbox on the test's display, as a desktop has one:
# it frames, places and focuses windows, and gives the focus to the window
# it is asked to (focus_window). Returns once it manages windows (wmctrl -m
# names it), within 20 s, else stops the script; wm_pid is its process,
# ended at cleanup. Call it after start_display and before starting the
# game. It reads no configuration of the user's: XDG_CONFIG_HOME is the
# scratch folder, so openbox runs with its defaults (/etc/xdg/openbox/rc.xml).
# Without a window manager (every script that does not call this) nothing
# gives the focus but await_window's XSetInputFocus, and windows have no
# frames: the game's window is where the game put it.
start_window_manager() {
  local name
  need_tools openbox wmctrl
  openbox --sm-disable >"$scratch/openbox.out" 2>&1 &
  wm_pid=$!
  for _ in $(seq 200); do
    name=$(wmctrl -m 2>/dev/null | sed -n 's/^Name: //p')
    [ -n "$name" ] && { echo "window manager: $name"; return 0; }
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "openbox did not start managing windows:" >&2
  cat "$scratch/openbox.out" >&2
  exit 1
}

# open_other_window [TEXT]: another application's window (xmessage from
# x11-utils, showing TEXT), a window that can take the focus: a window
# manager gives it the focus as it maps it, as it does any new window, and
# focus_window can give it or the game's window the focus later. Prints its
# id (decimal, as xdotool gives it) and sets other_wid and other_pid when
# not called in a subshell; false when no window shows within 10 s. Ends
# with close_other_window or at cleanup. Each call opens one more.
#   other=$(open_other_window "look away") && focus_window "$other"
open_other_window() {
  need_tools xmessage
  local name="Another window $RANDOM"
  # In the screen's corner, clear of the game's window in the middle.
  xmessage -geometry +0+0 -title "$name" "${1:-Another application}" >/dev/null 2>&1 &
  other_pid=$!
  echo "$other_pid" >>"$helper_pids"
  other_wid=""
  for _ in $(seq 200); do
    other_wid=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1)
    [ -n "$other_wid" ] && { echo "$other_wid"; return 0; }
    kill -0 "$other_pid" 2>/dev/null || break
    sleep 0.05
  done
  return 1
}
# close_other_window: the last window open_other_window opened (in this
# shell) goes, as when the player closes that application.
close_other_window() {
  stop_pid "${other_pid:-}"
  other_pid="" other_wid=""
}

# focus_window WID [SECONDS]: gives WID the keyboard focus and returns once
# it has it (false after SECONDS, 10). With a window manager running this asks it, as
# clicking a window or Alt+Tab does (_NET_ACTIVE_WINDOW through wmctrl):
# the window manager raises the window and the one losing the focus hears
# FocusOut. Without one, XSetInputFocus through xdotool.
focus_window() {
  for _ in $(seq $((${2:-10} * 5))); do
    if [ -n "$wm_pid" ]; then
      wmctrl -i -a "$1" 2>/dev/null
    else
      timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null
    fi
    [ "$(focused_window)" = "$(printf '%d' "$1")" ] && return 0
    sleep 0.2
  done
  return 1
}
# focused_window: the id of the window with the keyboard focus, in decimal.
focused_window() { xdotool getwindowfocus 2>/dev/null; }

# --- The game --------------------------------------------------------------------

# start_game NAME [VAR=VALUE]... [-- ARG...]: the game in the background
# in the folder NAME of the scratch folder (a run folder from make_run_dir
# unless the script made that folder already, e.g. empty), with the given
# environment and arguments; stdout and stderr to NAME.stdout and
# NAME.stderr in the scratch folder. Sound plays into nothing
# (ALSOFT_DRIVERS=null) unless ALSOFT_CONF is given (see wave_conf).
# game_wrapper, an array, goes before the game (valgrind, strace). Sets
# game_pid, run_dir, log (the run folder's quorvane.log) and windows_before
# (the game windows already there, which await_window passes over).
game_wrapper=()
start_game() {
  local name=$1 environment=(ALSOFT_DRIVERS=null) arguments=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    # ALSOFT_DRIVERS would override the configured driver.
    [[ "$1" == ALSOFT_CONF=* ]] && environment=(-u ALSOFT_DRIVERS)
    environment+=("$1")
    shift
  done
  [ "${1:-}" = -- ] && shift
  arguments=("$@")
  # A game of an earlier run that did not end has failed already; it must
  # not take this run's keys.
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  if [ -d "$scratch/$name" ]; then
    run_dir="$scratch/$name"
  else
    run_dir=$(make_run_dir "$name")
  fi
  log="$run_dir/quorvane.log"
  windows_before=$(game_windows)
  (cd "$run_dir" && exec env "${environment[@]}" "${game_wrapper[@]}" "$game" "${arguments[@]}" \
     >"$scratch/$name.stdout" 2>"$scratch/$name.stderr") &
  game_pid=$!
}

# no_window NAME: what is known when the game NAME showed no window.
no_window() {
  echo "--- stderr of $1" >&2
  tail -n 30 "$scratch/$1.stderr" >&2
  echo "--- X server $DISPLAY (pid ${xvfb_pid:-none}): $(kill -0 "${xvfb_pid:-0}" 2>/dev/null && echo running || echo gone)" >&2
  cat "$scratch/xvfb.err" >&2 2>/dev/null
}

# wait_exit MILLISECONDS: true, with the game's exit code in status, when
# the game ended in time.
wait_exit() {
  local deadline=$(($(now_ms) + $1))
  status=""
  while kill -0 "$game_pid" 2>/dev/null; do
    [ "$(now_ms)" -ge "$deadline" ] && return 1
    sleep 0.05
  done
  wait "$game_pid"
  status=$?
  game_pid=""
  return 0
}

# The game's windows now; start_game lists them in windows_before so that
# await_window finds only the new one.
game_windows() { xdotool search --name "^$title\$" 2>/dev/null; }

# await_window [SECONDS]: true, with the game's window id in wid and the
# time it appeared in window_ms, once a window of the title "Ghost Of
# Tolvak" not in windows_before is there and focused (focus_window:
# retried, a window may not take the focus until mapped); false when the
# game ends first or SECONDS (20) pass without a window.
await_window() {
  local seconds=${1:-20}
  wid=""
  for _ in $(seq $((seconds * 20))); do
    wid=$(game_windows | grep -vxF "${windows_before:-none}" | head -n1)
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  [ -n "$wid" ] || return 1
  window_ms=$(now_ms)
  focus_window "$wid" "$seconds"
  return 0
}

# await_geometry W H X Y [SECONDS]: true once the game's window (found anew
# each time: a fullscreen switch makes a new one) is W x H at (X, Y); false
# after SECONDS (20). What was seen goes to measured.
await_geometry() {
  local deadline=$(($(now_ms) + ${5:-20} * 1000)) got
  while :; do
    measured="no window"
    if await_window $(((deadline - $(now_ms)) / 1000 + 1)); then
      got=$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null | tr '\n' ' ')
      measured="window $wid: $got"
      [[ "$got" == *" X=$3 Y=$4 WIDTH=$1 HEIGHT=$2 "* ]] && return 0
    fi
    [ "$(now_ms)" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# --- Keys --------------------------------------------------------------------------

# tap KEY: a real key press (xdotool's "alt+Return" form too) to the focused
# window, held across a few frames so that the game's once-a-frame input
# pass sees it.
tap() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

# hold_key KEY [SECONDS]: a key held (0.2 s unless given), then a pause.
hold_key() {
  xdotool keydown "$1"
  sleep "${2:-0.2}"
  xdotool keyup "$1"
  sleep 0.3
}

# quit_from_title NAME: the check that Q on the start screen ends the game
# NAME with status 0 (within 20 s).
quit_from_title() {
  tap q
  if wait_exit 20000; then
    expect "$1: Q ends the program with status 0 (status $status)" [ "$status" = 0 ]
  else
    fail "$1: the program still runs 20 s after Q"
  fi
}

# --- Screenshots ---------------------------------------------------------------------

# shoot NAME: the game's window as shots/NAME.png; false when it cannot be
# taken.
shoot() { xwd -silent -id "$wid" 2>/dev/null | convert xwd:- "$shots/$1.png" 2>/dev/null; }

# cells SHOT C0 R0 C1 R1: colour counts of that block of the grid's cells of
# shots/SHOT.png (cell-pixels), as the shell variables lit white red yellow
# magenta, and the extent of the lit pixels, xmin xmax ymin ymax, in the
# picture's pixels. All are -1 when the picture cannot be read, which no
# check accepts.
cells() {
  local shot=$1 out
  shift
  lit=-1 white=-1 red=-1 yellow=-1 magenta=-1 xmin=-1 xmax=-1 ymin=-1 ymax=-1
  out=$("$cell_pixels" "$shots/$shot.png" "$@") || { echo "cell-pixels failed on $shot $*" >&2; return 0; }
  if [[ ! "$out" =~ ^([a-z]+=-?[0-9]+\ ?)+$ ]]; then
    echo "cell-pixels said: $out" >&2
    return 0
  fi
  eval "$out"
}

# poll SHOT SECONDS CHECK [ARG...]: shoots until CHECK SHOT ARG... holds
# (true) or SECONDS pass or the game ends (false). The time only stops a
# wait for what never comes: keep it generous, a busy machine is slow. A
# CHECK may leave what it measured in $measured. poll_interval (0.1 s)
# is the pause between shots.
measured=""
poll_interval=0.1
poll() {
  local shot=$1 deadline=$(($(now_ms) + $2 * 1000)) check=$3
  shift 3
  while :; do
    if shoot "$shot"; then
      "$check" "$shot" "$@" && return 0
    else
      measured="no screenshot of window $wid"
    fi
    [ "$(now_ms)" -ge "$deadline" ] && return 1
    [ -z "$game_pid" ] || kill -0 "$game_pid" 2>/dev/null || return 1
    sleep "$poll_interval"
  done
}

# What the game's screens look like in a 1024 x 768 shot, told apart by
# what none of the others shows:
# is_title: the start screen's art, above the face and in the title letters.
is_title() {
  local top
  cells "$1" 0 0 79 9; top=$lit
  cells "$1" 0 25 79 29
  measured="lit px of the title art: rows 0-9 $top, title letters rows 25-29 $lit"
  [ "$top" -ge 2000 ] && [ "$lit" -ge 2000 ]
}
# is_story: nothing on rows 0 and 1, the yellow prompt at the bottom.
is_story() {
  local top
  cells "$1" 0 0 79 1; top=$lit
  cells "$1" 26 26 60 28
  measured="lit px on rows 0-1: $top, yellow px of the prompt: $yellow"
  [ "$top" = 0 ] && [ "$yellow" -ge 100 ]
}
# is_play: the HUD, full white on rows 0 and 1, which no screen's art
# reaches.
is_play() {
  local r0 left
  cells "$1" 0 0 79 0; r0=$white
  cells "$1" 0 1 25 1; left=$white
  cells "$1" 54 1 79 1
  measured="HUD white px: row 0 $r0, row 1 left $left, right $white"
  [ "$r0" -ge 1200 ] && [ "$left" -ge 400 ] && [ "$white" -ge 400 ]
}
# is_game_over: no HUD, both red eyes of the face (shown from its first
# frame).
is_game_over() {
  is_play "$1" && return 1
  local left
  cells "$1" 34 8 37 11; left=$red
  cells "$1" 44 8 47 11
  measured="red px at the eyes: $left and $red"
  [ "$left" -ge 30 ] && [ "$red" -ge 30 ]
}
# is_black: nothing at all in the grid.
is_black() {
  cells "$1" 0 0 79 29
  measured="lit px in the window's cells: $lit"
  [ "$lit" = 0 ]
}

# --- The log ---------------------------------------------------------------------------

# log_messages FILE: the log without its times.
log_messages() { sed -E "s/$log_stamp//" "$1"; }

# log_count MESSAGE [FILE]: how many lines of the log (the game's, $log,
# unless FILE) say exactly MESSAGE. (Counting reads the whole log: under
# pipefail, "| grep -q" can fail when the writer is cut off.)
log_count() { log_messages "${2:-$log}" 2>/dev/null | grep -cxF -- "$1"; }

# log_whole FILE: the log is there, ends with a newline and every line has
# its time, as after a clean end.
log_whole() { [ -s "$1" ] && [ -z "$(tail -c1 "$1")" ] && ! grep -qvE "$log_stamp" "$1"; }

# await_log MESSAGE [SECONDS]: true once a line of the game's log ($log)
# says exactly MESSAGE (false after SECONDS, 20).
await_log() {
  local deadline=$(($(now_ms) + ${2:-20} * 1000))
  until [ "$(log_count "$1")" -gt 0 ]; do
    [ "$(now_ms)" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# --- Sound -----------------------------------------------------------------------------

# wave_conf NAME: an OpenAL configuration, written to NAME.alsoft.conf in the
# scratch folder, that mixes into the file NAME.wav there; sets wav to it
# and wave_env to the setting that start_game takes:
#   wave_conf run1; start_game run1 "$wave_env"
wave_conf() {
  wav="$scratch/$1.wav"
  wave_env="ALSOFT_CONF=$scratch/$1.alsoft.conf"
  cat >"$scratch/$1.alsoft.conf" <<EOF
[general]
drivers = wave
sample-type = int16
[wave]
file = $wav
EOF
}

# wav_snapshot NAME: the length in seconds and RMS amplitude of the wave file
# $wav as written so far (copied to NAME.wav in the scratch folder).
wav_snapshot() {
  cp "$wav" "$scratch/$1.wav"
  # The writer fixes the header's sizes only when it closes.
  sox "$scratch/$1.wav" -n stat 2>&1 | awk -F: '/Length \(seconds\)/ { len = $2 } /RMS +amplitude/ { rms = $2 }
    END { gsub(/ /, "", len); gsub(/ /, "", rms); print len, rms }'
}

# rms_of FILE START LENGTH: RMS amplitude of that stretch.
rms_of() {
  sox "$1" -n trim "$2" "$3" stat 2>&1 | awk -F: '/RMS +amplitude/ { gsub(/ /, "", $2); print $2 }'
}

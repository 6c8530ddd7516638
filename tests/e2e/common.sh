# Shared by the end-to-end scripts (sourced): checks that count failures, a
# scratch folder cleaned up on exit, an X server of the test's own and run
# folders that link the game's data. The sourcing script sets repo first and
# may define on_cleanup, which runs before the scratch folder goes.

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvak-e2e-XXXXXX")
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  if declare -F on_cleanup >/dev/null; then
    on_cleanup
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The game reads its data relative to the working folder.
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

# start_display [SCREEN]: an Xvfb of our own when there is one, so parallel
# runs never race for a display; otherwise $DISPLAY. SCREEN is Xvfb's
# -screen geometry, 1280x1024x24 unless given. -noreset: a plain Xvfb resets
# when its last client leaves, and a game started by the next check in that
# moment is refused (a desktop's server always has other clients).
start_display() {
  if command -v Xvfb >/dev/null 2>&1; then
    rm -f "$scratch/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.err" &
    xvfb_pid=$!
    for _ in $(seq 100); do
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

# The game's windows now; a script lists them in windows_before before it
# starts another game, so that await_window finds only the new one.
game_windows() { xdotool search --name "^Ghost Of Tolvak\$" 2>/dev/null; }

# await_window [SECONDS]: true, with the game's window id in wid and the
# time it appeared in window_ms, once a window of the title "Ghost Of
# Tolvak" not in windows_before is there and focused (retried: a window may
# not take the focus until mapped); false when the game ends first or
# SECONDS (10) pass without a window.
await_window() {
  local seconds=${1:-10}
  wid=""
  for _ in $(seq $((seconds * 20))); do
    wid=$(game_windows | grep -vxF "${windows_before:-none}" | head -n1)
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  [ -n "$wid" ] || return 1
  window_ms=$(now_ms)
  for _ in $(seq $((seconds * 5))); do
    timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && return 0
    sleep 0.2
  done
  return 0
}

# hold_key KEY [SECONDS]: a real key press held long enough for the game's
# frame-by-frame poll to see it (0.2 s unless given), then a pause.
hold_key() {
  xdotool keydown "$1"
  sleep "${2:-0.2}"
  xdotool keyup "$1"
  sleep 0.3
}

# log_messages FILE: the log without its times.
log_messages() { sed -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2}: //' "$1"; }

# wave_conf NAME: an OpenAL configuration, written to NAME.alsoft.conf in the
# scratch folder, that mixes into the file NAME.wav there; sets wav to it.
# ALSOFT_DRIVERS would override the configured driver: unset it for the game.
wave_conf() {
  wav="$scratch/$1.wav"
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

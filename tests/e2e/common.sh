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

# An Xvfb of our own when there is one, so parallel runs never race for a
# display; otherwise $DISPLAY. -noreset: a plain Xvfb resets when its last
# client leaves, and a game started by the next check in that moment is
# refused (a desktop's server always has other clients).
start_display() {
  if command -v Xvfb >/dev/null 2>&1; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.err" &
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

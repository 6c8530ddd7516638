#!/usr/bin/env bash
# The second game, examples/snake, as a stranger builds it: the engine
# installed into a scratch prefix, the example as installed with it
# (share/doc/libquorvane-dev/examples) configured and built there, its tests
# run with the installed test kit, then played under an X server of its own
# with real keys: the start screen seen, ENTER, the snake steered into a wall, the
# game-over screen seen, ENTER for another game and the same again, Q,
# exit status 0.
#   tools/example-check.sh [BUILD]      BUILD: an engine build folder (build-example)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
repo=$(pwd)
build=${1:-build-example}

# The scratch folder, the X server, keys and screenshots of the game's
# end-to-end scripts; only the title differs.
# shellcheck source=tests/e2e/common.sh
source tests/e2e/common.sh
title="Quorvane Snake"
prefix="$scratch/prefix"

cmake -S . -B "$build" -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF >/dev/null
# The library, and the documents the package installs beside it.
cmake --build "$build" -j"$(nproc)" --target quorvane quorvane-testing gzipped-docs
cmake --install "$build" --component dev --prefix "$prefix" >/dev/null

cmake -S "$prefix/share/doc/libquorvane-dev/examples/snake" -B "$scratch/snake-build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/snake-build" -j"$(nproc)" >/dev/null
pass "examples/snake built against the installed engine"
# Its own tests, on the installed test kit, with an X server of their own.
if (cd "$scratch/snake-build" && ctest --output-on-failure >"$scratch/snake-tests.out" 2>&1); then
  pass "examples/snake's tests pass against the installed engine and test kit"
else
  cat "$scratch/snake-tests.out"
  fail "examples/snake's tests"
fi
if grep -rq "$repo/quorvane" "$scratch/snake-build/CMakeFiles" 2>/dev/null; then
  fail "the example's build read engine headers from the source tree"
fi

game="$scratch/snake-build/snake"
# The game runs from its build folder, where its data was copied.
mkdir -p "$scratch/play"
cp -r "$scratch/snake-build/sprites" "$scratch/snake-build/sounds" "$scratch/play/"
# What a shot shows: lit (not black) pixels, counted by ImageMagick, in
# all of it or in its top 40 rows, where only the score is drawn.
lit_pixels() {
  convert "$shots/$1.png" "${@:2}" -colorspace gray -threshold 5% -format '%[fx:round(mean*w*h)]' info:
}
# shows SHOT MIN-LIT SCORE: at least MIN-LIT lit pixels, and the score row
# lit (yes) or black (no).
shows() {
  local all top
  all=$(lit_pixels "$1") top=$(lit_pixels "$1" -crop 1024x40+0+0)
  measured="lit px: $all, in the score rows: $top"
  [ "$all" -ge "$2" ] || return 1
  if [ "$3" = yes ]; then [ "$top" -gt 0 ]; else [ "$top" = 0 ]; fi
}

start_display 1280x1024x24
# As one command: start_game's look for earlier windows fails when there
# are none, which set -e must not take for an error.
if ! { start_game play && await_window; }; then
  no_window play
  exit 1
fi
expect "the start screen is drawn" poll title 20 shows 3000 no
expect "the log names the start screen" await_log "snake: title screen"
tap Return
expect "the field and the score are drawn" poll play 10 shows 3000 yes
# Up and into the top wall: at most 11 rows away, a row every 0.1 s.
sleep 0.3
tap Up
# crashed COUNT: true once the log holds COUNT game overs, within 20 s; an
# apple may lie in the way, so any score.
crashed() {
  for _ in $(seq 200); do
    measured=$(grep -E "snake: game over, score [0-9]+$" "$log" | sed -E "s/$log_stamp//" | tr '\n' ' ')
    [ "$(grep -cE "snake: game over, score [0-9]+$" "$log")" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
expect "the snake crashes: the game-over screen" crashed 1
expect "the game-over screen is drawn" poll over 10 shows 3000 no
tap Return
expect "ENTER on it plays again" poll again 10 shows 3000 yes
sleep 0.3
tap Up
expect "the second game ends the same way" crashed 2
poll over 10 shows 3000 no
cp "$shots/title.png" "$shots/play.png" "$shots/over.png" "$repo/$build/" 2>/dev/null || true
tap q
if wait_exit 20000; then
  expect "Q ends the game with status 0 (status $status)" [ "$status" = 0 ]
else
  fail "the game still runs 20 s after Q"
fi
finish "$scratch/play.stderr" "$scratch/play/quorvane.log"

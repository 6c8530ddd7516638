#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, under a
# virtual X display when there is no display.
#   tools/test.sh              the normal build, in build/
#   tools/test.sh --sanitize   AddressSanitizer + UBSan, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build
options=(-DQV_TESTS=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  options+=(-DQV_SANITIZE=ON -DQV_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug)
fi

cmake -S . -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"

run=(ctest --test-dir "$build" --output-on-failure -j"$(nproc)")
if [ -n "${DISPLAY:-}" ]; then
  "${run[@]}"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
fi

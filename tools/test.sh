#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, under a
# virtual X display when there is no display.
#   tools/test.sh                    the normal build, in build/; the quick
#                                    pass: long tests at their quick length
#   tools/test.sh --long             the same tests at full length (CI)
#   tools/test.sh --sanitize         AddressSanitizer + UBSan, in build-asan/
#   tools/test.sh --sanitize --long  both
# QV_BUILD_DIR names another build folder. Tests that run long come twice,
# labelled quick and long (tests/CMakeLists.txt); a pass runs the one of its
# length and every unlabelled test.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=""
length=quick
for option in "$@"; do
  case $option in
    --sanitize) sanitize=yes ;;
    --long) length=long ;;
    *) echo "usage: $0 [--sanitize] [--long]" >&2; exit 2 ;;
  esac
done

bash tools/install-deps.sh

build=build
options=(-DQV_TESTS=ON)
if [ -n "$sanitize" ]; then
  build=build-asan
  options+=(-DQV_SANITIZE=ON -DQV_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug)
  # A leak fails the pass, whatever the caller's ASAN_OPTIONS say.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
fi
build=${QV_BUILD_DIR:-$build}

cmake -S . -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"

other=long
[ "$length" = quick ] || other=quick
run=(ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE "^$other\$")
with_display() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}
with_display "${run[@]}"

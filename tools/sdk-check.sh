#!/usr/bin/env bash
# The engine as another project gets it: installed into a scratch prefix
# (cmake --install --component dev), a one-file program (tools/sdk-check)
# built out of the tree with find_package(Quorvane) and again with
# pkg-config, and both run for a few frames under a virtual X display.
#   tools/sdk-check.sh [BUILD]      BUILD: an engine build folder (build-sdk)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
repo=$(pwd)
build=${1:-build-sdk}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-sdk-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"

cmake -S . -B "$build" -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF >/dev/null
# The library, and the documents the package installs beside it.
cmake --build "$build" -j"$(nproc)" --target quorvane gzipped-docs
cmake --install "$build" --component dev --prefix "$prefix" >/dev/null
echo "installed: $(find "$prefix" -type f | wc -l) files in $prefix"

# With CMake, as the README tells a stranger to.
cmake -S tools/sdk-check -B "$scratch/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/cmake-build" >/dev/null
echo "ok: built with find_package(Quorvane)"

# With pkg-config, one command.
# shellcheck disable=SC2046
g++ -o "$scratch/hello-pc" tools/sdk-check/hello.cpp \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs quorvane)
echo "ok: built with pkg-config --cflags --libs quorvane"

# Neither may reach into the source tree for a header.
if grep -rq "$repo/quorvane" "$scratch/cmake-build/CMakeFiles" 2>/dev/null; then
  echo "FAIL: the CMake build read headers from the source tree" >&2
  exit 1
fi

for program in "$scratch/cmake-build/hello" "$scratch/hello-pc"; do
  run="$scratch/run-$(basename "$program")"
  mkdir -p "$run"
  cp qv-font.ttf tools/sdk-check/ship.txt "$run/"
  (cd "$run" && QV_HELLO_FRAMES=30 ALSOFT_DRIVERS=null \
     xvfb-run -a -s "-screen 0 1280x1024x24" "$program" >/dev/null 2>&1)
  if grep -q "Hello from the installed engine" "$run/quorvane.log" &&
     grep -q "Loaded sprite successfully" "$run/quorvane.log"; then
    echo "ok: $(basename "$program") ran 30 frames and wrote its log"
  else
    echo "FAIL: $(basename "$program") did not run" >&2
    exit 1
  fi
done
echo "all checks passed"

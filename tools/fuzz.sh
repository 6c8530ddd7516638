#!/usr/bin/env bash
# Fuzzes the sprite reader for the given seconds (default 60) and fails on
# any finding: a crash, a sanitizer report, a difference from the format's
# model, a timeout or a memory blow-up.
#   tools/fuzz.sh [seconds] [more libFuzzer options, e.g. -jobs=8 -workers=8]
# Builds with clang in build-fuzz/ and fuzzes a copy of the seed corpus
# (tests/fixtures/fuzz-sprites/) in build-fuzz/corpus/, so the seeds stay as
# committed. A finding is saved as build-fuzz/findings/crash-*, oom-* or
# timeout-*; add it to the seeds (and a unit test) once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
bash tools/install-deps.sh

root=$(pwd)
build="$root/build-fuzz"
cmake -S . -B "$build" -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j"$(nproc)" --target sprite-reader-fuzz

corpus="$build/corpus"
findings="$build/findings"
rm -rf "$corpus" "$findings"
mkdir -p "$corpus" "$findings"
cp tests/fixtures/fuzz-sprites/* "$corpus/"

# Each input is written to a file and loaded from it: a folder in memory is
# several times faster. A process stopped by a finding leaves its scratch
# folder behind, so all of them live in one folder removed at the end.
memory=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  memory=/dev/shm
fi
TMPDIR=$(mktemp -d "${TMPDIR:-$memory}/qv-fuzz-run-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:print_stacktrace=1:halt_on_error=1"
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

# From the build folder: with -jobs libFuzzer writes its fuzz-N.log files there.
status=0
(cd "$build" && ./fuzz/sprite-reader-fuzz "$corpus" \
  -dict="$root/fuzz/sprite.dict" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$@") || status=$?

found=$(find "$findings" -type f | wc -l)
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
  echo "fuzz: FAILED (exit $status, $found finding(s) in $findings)" >&2
  exit 1
fi
echo "fuzz: no findings in ${seconds} s; corpus now $(find "$corpus" -type f | wc -l) files"

#!/usr/bin/env bash
# Fuzzes each reader for the given seconds (default 60 each) and fails on
# any finding: a crash, a sanitizer report, a difference from what the
# target checks (a model of the format, a round trip), a timeout or a memory
# blow-up.
#   tools/fuzz.sh [seconds] [more libFuzzer options, e.g. -jobs=8 -workers=8]
# QV_FUZZ_READERS names some of the readers only (default: all of them):
#   sprite     the sprite file reader (seeds in tests/fixtures/fuzz-sprites/)
#   recording  the input recording reader (seeds in fuzz/seeds/recording/)
#   settings   the settings file, read and saved (seeds in fuzz/seeds/settings/)
# Builds with clang in build-fuzz/ and fuzzes a copy of each reader's seeds
# in build-fuzz/corpus/READER/, so the seeds stay as committed. A finding is
# saved as build-fuzz/findings/READER/crash-*, oom-* or timeout-*; add it to
# the seeds (and a unit test) once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
readers=(${QV_FUZZ_READERS:-sprite recording settings})
bash tools/install-deps.sh

root=$(pwd)
build="$root/build-fuzz"
seeds_of() {
  case $1 in
    sprite) echo "$root/tests/fixtures/fuzz-sprites" ;;
    recording) echo "$root/fuzz/seeds/recording" ;;
    settings) echo "$root/fuzz/seeds/settings" ;;
    *) echo "tools/fuzz.sh: no reader named $1" >&2; exit 2 ;;
  esac
}
targets=()
for reader in "${readers[@]}"; do
  seeds_of "$reader" >/dev/null
  targets+=("$reader-reader-fuzz")
done
cmake -S . -B "$build" -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Each input a target reads from a file is written to one first: a folder in
# memory is several times faster. A process stopped by a finding leaves its
# scratch folder behind, so all of them live in one folder removed at the end.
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

failed=0
for reader in "${readers[@]}"; do
  corpus="$build/corpus/$reader"
  findings="$build/findings/$reader"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  cp "$(seeds_of "$reader")"/* "$corpus/"
  echo "--- fuzzing the $reader reader for $seconds s"
  # From the build folder: with -jobs libFuzzer writes its fuzz-N.log files there.
  status=0
  (cd "$build" && "./fuzz/$reader-reader-fuzz" "$corpus" \
    -dict="$root/fuzz/$reader.dict" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$@") || status=$?
  found=$(find "$findings" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    echo "fuzz: the $reader reader FAILED (exit $status, $found finding(s) in $findings)" >&2
    failed=1
  else
    echo "fuzz: the $reader reader, no findings in $seconds s; corpus now $(find "$corpus" -type f | wc -l) files"
  fi
done
exit "$failed"

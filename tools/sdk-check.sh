#!/usr/bin/env bash
# The engine as another project gets it, in both layouts it is installed in:
# a --prefix install into an odd folder (cmake --install --component dev,
# lib/) and Debian's (prefix /usr, the library in multiarch
# /usr/lib/<triplet>, installed under a DESTDIR). For each: quorvane.pc's
# includedir and libdir exist and hold the headers and the library, and a
# one-file program (tools/sdk-check) builds out of the tree with
# find_package(Quorvane) and with pkg-config and runs a few frames under a
# virtual X display; without a display it fails with a reason.
#   tools/sdk-check.sh [BUILD]      BUILD: an engine build folder (build-sdk)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
repo=$(pwd)
build=${1:-build-sdk}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-sdk-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
multiarch=$(gcc -print-multiarch)

fail() { echo "FAIL: $*" >&2; exit 1; }

# check_layout NAME PREFIX PKGCONFIG-FOLDER: the installed files as a
# stranger's build and program meet them.
check_layout() {
  local name=$1 prefix=$2 pcdir=$3 work="$scratch/$1"
  mkdir -p "$work"
  echo "--- $name: $prefix"
  [ -f "$pcdir/quorvane.pc" ] || fail "$name: no quorvane.pc in $pcdir"
  local includedir libdir
  includedir=$(PKG_CONFIG_PATH="$pcdir" pkg-config --variable=includedir quorvane)
  libdir=$(PKG_CONFIG_PATH="$pcdir" pkg-config --variable=libdir quorvane)
  [ -f "$includedir/quorvane/GameManager.h" ] || fail "$name: includedir $includedir holds no quorvane/GameManager.h"
  [ -f "$libdir/libquorvane.a" ] || fail "$name: libdir $libdir holds no libquorvane.a"
  echo "ok: pkg-config's includedir ($includedir) and libdir ($libdir) exist"

  # With CMake, as the README tells a stranger to.
  cmake -S tools/sdk-check -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/cmake-build" >/dev/null
  echo "ok: built with find_package(Quorvane)"
  # Neither may reach into the source tree for a header.
  if grep -rq "$repo/quorvane" "$work/cmake-build/CMakeFiles" 2>/dev/null; then
    fail "$name: the CMake build read headers from the source tree"
  fi

  # With pkg-config, one command, and nothing of the compiler's own paths.
  # shellcheck disable=SC2046
  g++ -o "$work/hello-pc" tools/sdk-check/hello.cpp $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs quorvane)
  echo "ok: built with pkg-config --cflags --libs quorvane"

  local program run
  for program in "$work/cmake-build/hello" "$work/hello-pc"; do
    run="$work/run-$(basename "$program")"
    mkdir -p "$run"
    cp qv-font.ttf tools/sdk-check/ship.txt "$run/"
    (cd "$run" && QV_HELLO_FRAMES=30 ALSOFT_DRIVERS=null \
       xvfb-run -a -s "-screen 0 1280x1024x24" "$program" >/dev/null 2>&1)
    if grep -q "Hello from the installed engine" "$run/quorvane.log" &&
       grep -q "Loaded sprite successfully" "$run/quorvane.log"; then
      echo "ok: $(basename "$program") ran 30 frames and wrote its log"
    else
      fail "$name: $(basename "$program") did not run"
    fi
  done

  # No display: a refusal with its reason, never SIGABRT.
  run="$work/no-display"
  mkdir -p "$run"
  cp qv-font.ttf tools/sdk-check/ship.txt "$run/"
  local status=0
  (cd "$run" && env -u DISPLAY ALSOFT_DRIVERS=null "$work/hello-pc" >"$run/out" 2>"$run/err") || status=$?
  [ "$status" = 1 ] || fail "$name: without a display the program exited $status, not 1"
  grep -q "cannot start: no display" "$run/err" || fail "$name: stderr does not say why: $(cat "$run/err")"
  grep -q "cannot start: no display" "$run/quorvane.log" || fail "$name: the log does not say why"
  echo "ok: without a display it exits 1 and says why on stderr and in the log"
}

# The library, and the documents the package installs beside it; the same
# compiled library goes into both layouts (the install folders change only
# what is installed where).
cmake -S . -B "$build" -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX=/usr/local \
  -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvane gzipped-docs
odd="$scratch/odd.folder/deeper/quorvane-0.1"
cmake --install "$build" --component dev --prefix "$odd" >/dev/null
echo "installed: $(find "$odd" -type f | wc -l) files in $odd"
check_layout prefix "$odd" "$odd/lib/pkgconfig"

cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="lib/$multiarch" >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvane gzipped-docs
DESTDIR="$scratch/root" cmake --install "$build" --component dev >/dev/null
check_layout debian "$scratch/root/usr" "$scratch/root/usr/lib/$multiarch/pkgconfig"
echo "all checks passed"

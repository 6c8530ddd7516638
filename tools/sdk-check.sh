#!/usr/bin/env bash
# The engine as another project gets it, in both layouts it is installed in:
# a --prefix install into an odd folder (cmake --install --component dev,
# lib/) and Debian's (prefix /usr, the library in multiarch
# /usr/lib/<triplet>, installed under a DESTDIR). For each: quorvane.pc's
# and quorvane-testing.pc's includedir and libdir exist and hold the headers
# and the libraries, and the README's ship (examples/ship, as installed)
# builds with find_package(Quorvane) and its main.cpp alone with pkg-config;
# its tests pass on the installed test kit, it runs under a virtual X display
# until Escape, and without a display it fails with a reason. First of all,
# every file block of the README is the example file it names, so what the
# README shows is what is built here.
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

# The README's code: each fenced block right after a line
# "<!-- file: PATH -->" must be PATH as it is; a C++ or CMake block without
# one could not be checked, and is refused.
readme_blocks() {
  awk -v repo="$repo" -v out="$scratch/readme" '
    /^<!-- file: .* -->$/ { name = $3; next }
    /^ *```/ {
      if (!inside) {
        inside = 1; lang = $0; sub(/^ *```/, "", lang); count++
        file = out "/" count; printf "" > file
        if (name == "" && (lang == "cpp" || lang == "cmake")) { print "unmarked " lang " block " count; bad = 1 }
        names[count] = name; name = ""
      } else { inside = 0; close(file) }
      next
    }
    inside { print >> file }
    END {
      for (i = 1; i <= count; i++) if (names[i] != "") print names[i], out "/" i
      exit bad
    }' README.md
}
mkdir -p "$scratch/readme"
blocks=$(readme_blocks) || fail "the README has code blocks no example file stands for: $blocks"
checked=0
while read -r name block; do
  [ -f "$repo/$name" ] || fail "the README shows $name, which is not there"
  diff -u "$repo/$name" "$block" >/dev/null || fail "the README's $name differs from the file: $(diff -u "$repo/$name" "$block")"
  checked=$((checked + 1))
done <<<"$blocks"
[ "$checked" -ge 4 ] || fail "only $checked of the README's blocks were found"
echo "ok: the README's $checked file blocks are the example files"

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
  [ "$(PKG_CONFIG_PATH="$pcdir" pkg-config --variable=libdir quorvane-testing)" = "$libdir" ] &&
    [ -f "$libdir/libquorvane-testing.a" ] && [ -f "$includedir/quorvane/testing/FrameDriver.h" ] ||
    fail "$name: quorvane-testing.pc does not name the installed test kit"
  echo "ok: pkg-config's includedir ($includedir) and libdir ($libdir) exist, for quorvane-testing too"

  # With CMake, as the README tells a stranger to, from the installed example.
  local ship="$prefix/share/doc/libquorvane-dev/examples/ship"
  cmake -S "$ship" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/cmake-build" >/dev/null
  echo "ok: built with find_package(Quorvane)"
  (cd "$work/cmake-build" && ctest --output-on-failure >"$work/tests.out" 2>&1) ||
    fail "$name: the ship's tests: $(cat "$work/tests.out")"
  echo "ok: the ship's tests pass on the installed test kit"
  # Neither may reach into the source tree for a header.
  if grep -rq "$repo/quorvane" "$work/cmake-build/CMakeFiles" 2>/dev/null; then
    fail "$name: the CMake build read headers from the source tree"
  fi

  # With pkg-config, one command, and nothing of the compiler's own paths.
  # shellcheck disable=SC2046
  g++ -o "$work/mygame-pc" -I"$ship" "$ship/main.cpp" $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs quorvane)
  echo "ok: built with pkg-config --cflags --libs quorvane"

  local program run status
  for program in "$work/cmake-build/mygame" "$work/mygame-pc"; do
    run="$work/run-$(basename "$program")"
    mkdir -p "$run"
    cp "$ship/ship.txt" "$run/"
    status=0
    (cd "$run" && ALSOFT_DRIVERS=null timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" \
       bash "$repo/tools/sdk-check-play.sh" "$program") >"$run/out" 2>&1 || status=$?
    if [ "$status" = 0 ] && grep -q "Loaded sprite successfully" "$run/quorvane.log"; then
      echo "ok: $(basename "$program") ran, showed the ship and ended with Escape"
    else
      fail "$name: $(basename "$program") (status $status): $(cat "$run/out")"
    fi
  done

  # No display: a refusal with its reason, never SIGABRT.
  run="$work/no-display"
  mkdir -p "$run"
  cp "$ship/ship.txt" "$run/"
  status=0
  (cd "$run" && env -u DISPLAY ALSOFT_DRIVERS=null "$work/mygame-pc" >"$run/out" 2>"$run/err") || status=$?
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
cmake --build "$build" -j"$(nproc)" --target quorvane quorvane-testing gzipped-docs
odd="$scratch/odd.folder/deeper/quorvane-0.1"
cmake --install "$build" --component dev --prefix "$odd" >/dev/null
echo "installed: $(find "$odd" -type f | wc -l) files in $odd"
check_layout prefix "$odd" "$odd/lib/pkgconfig"

cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="lib/$multiarch" >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvane quorvane-testing gzipped-docs
DESTDIR="$scratch/root" cmake --install "$build" --component dev >/dev/null
check_layout debian "$scratch/root/usr" "$scratch/root/usr/lib/$multiarch/pkgconfig"
echo "all checks passed"

#!/usr/bin/env bash
# Builds the Debian package as the README says, runs lintian on it (errors
# fail), checks what it holds, then unpacks it into a scratch folder (nothing
# is installed on the system) and plays the unpacked program on an X server of
# its own, started from an empty folder: the title screen, an F12 screenshot,
# Q to quit, and the log where the player's state goes.
#   tools/package-check.sh        in build-package/ (QV_BUILD_DIR names another)
set -uo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
bash tools/install-deps.sh || exit 1

build=${QV_BUILD_DIR:-build-package}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" || exit 1
rm -f "$build"/ghost-of-tolvak_*.deb "$build"/libquorvane-dev_*.deb
(cd "$build" && cpack -G DEB) || exit 1
deb=$(echo "$build"/ghost-of-tolvak_*.deb)
[ -f "$deb" ] || { echo "cpack made no ghost-of-tolvak_*.deb in $build" >&2; exit 1; }
devdeb=$(echo "$build"/libquorvane-dev_*.deb)
[ -f "$devdeb" ] || { echo "cpack made no libquorvane-dev_*.deb in $build" >&2; exit 1; }

# Checks, the scratch folder, the X server; the game's settings, log and
# screenshots go into the scratch folder, never the real home.
source tests/e2e/common.sh

# --- lintian ------------------------------------------------------------------
echo "--- lintian $deb"
lintian --fail-on error "$deb" 2>&1 | grep -vx "running with root privileges is not recommended!"
lintian_status=${PIPESTATUS[0]}
expect "lintian reports no errors" test "$lintian_status" = 0

# --- The engine's development package ---------------------------------------------
echo "--- lintian $devdeb"
lintian --fail-on error "$devdeb" 2>&1 | grep -vx "running with root privileges is not recommended!"
lintian_status=${PIPESTATUS[0]}
expect "lintian reports no errors in libquorvane-dev" test "$lintian_status" = 0
expect "libquorvane-dev suggests GoogleTest and Xvfb for the examples' tests" \
  grep -qx "libgtest-dev, xvfb" <<<"$(dpkg-deb -f "$devdeb" Suggests)"
expect "libquorvane-dev is in section libdevel" test "$(dpkg-deb -f "$devdeb" Section)" = libdevel
for package in libsfml-dev libopenal-dev libx11-dev libxrandr-dev libgl-dev fonts-dejavu-core; do
  expect "libquorvane-dev depends on $package" grep -qE "(^|, )$package( |,|$)" <<<"$(dpkg-deb -f "$devdeb" Depends)"
done
devfiles=$(dpkg-deb -c "$devdeb" | awk '{ print $NF }' | grep -v '/$' | sed 's|^\./||')
# The library's folder is Debian's multiarch one, /usr/lib/<triplet>.
libdir=$(dpkg-deb -c "$devdeb" | awk '{ print $NF }' | sed -n 's|^\./\(usr/lib/[^/]*\)/libquorvane\.a$|\1|p')
devallowed="^usr/include/quorvane/[A-Za-z0-9]+\\.h\$|^$libdir/libquorvane\\.a\$|^$libdir/cmake/Quorvane/Quorvane[A-Za-z-]*\\.cmake\$"
devallowed+="|^$libdir/pkgconfig/quorvane(-testing)?\\.pc\$|^usr/share/doc/libquorvane-dev/(copyright|changelog\\.gz)\$"
devallowed+="|^usr/include/quorvane/testing/[A-Za-z0-9]+\\.h\$|^$libdir/libquorvane-testing\\.a\$"
devallowed+="|^usr/share/doc/libquorvane-dev/examples/(ship|snake)/.+\$"
stray=$(grep -vE "$devallowed" <<<"$devfiles")
expect "libquorvane-dev holds the engine's files only${stray:+ (also: $(echo $stray))}" test -z "$stray"
expect "the library is in a multiarch folder ($libdir)" grep -qE '^usr/lib/[a-z0-9_]+-linux-gnu[a-z]*$' <<<"$libdir"
for file in usr/include/quorvane/GameManager.h "$libdir/libquorvane.a" "$libdir/cmake/Quorvane/QuorvaneConfig.cmake" \
    "$libdir/cmake/Quorvane/QuorvaneConfigVersion.cmake" "$libdir/pkgconfig/quorvane.pc" usr/share/doc/libquorvane-dev/copyright \
    "$libdir/libquorvane-testing.a" "$libdir/pkgconfig/quorvane-testing.pc" usr/include/quorvane/testing/FrameDriver.h \
    usr/share/doc/libquorvane-dev/examples/ship/main.cpp usr/share/doc/libquorvane-dev/examples/snake/tests/SnakeTest.cpp; do
  expect "libquorvane-dev holds $file" grep -qxF "$file" <<<"$devfiles"
done
expect "the engine's headers are all there" \
  test "$(grep -cE '^usr/include/quorvane/[^/]+$' <<<"$devfiles")" = "$(ls "$repo"/quorvane/*.h | wc -l)"
expect "the test kit's headers are all there" \
  test "$(grep -c '^usr/include/quorvane/testing/' <<<"$devfiles")" = "$(ls "$repo"/quorvane/testing/*.h | wc -l)"

# --- What the package holds -----------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
expect "section games" test "$(field Section)" = games
expect "a maintainer" test -n "$(field Maintainer)"
expect "a description of more than its first line" test "$(field Description | wc -l)" -gt 2
for library in libsfml-graphics2.5 libsfml-window2.5 libsfml-audio2.5 libsfml-system2.5 libx11-6; do
  expect "depends on $library" grep -qE "(^|, )$library( |,|$)" <<<"$(field Depends)"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x"; exit 1; }
game="$root/usr/games/ghost-of-tolvak"
data="$root/usr/share/games/ghost-of-tolvak"
docs="$root/usr/share/doc/ghost-of-tolvak"

# Only the program and what it reads: no libraries, tests or tools.
allowed='^usr/games/ghost-of-tolvak$|^usr/share/games/ghost-of-tolvak/(qv-font\.ttf|sprites/.+|sounds/.+)$'
allowed+='|^usr/share/applications/ghost-of-tolvak\.desktop$|^usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/ghost-of-tolvak\.png$'
allowed+='|^usr/share/doc/ghost-of-tolvak/(copyright|changelog\.gz)$|^usr/share/man/man6/ghost-of-tolvak\.6\.gz$'
stray=$(cd "$root" && find . ! -type d -printf '%P\n' | grep -vE "$allowed")
expect "nothing but the game's own files${stray:+ (also: $(echo $stray))}" test -z "$stray"

expect "the program is an executable, stripped ELF" grep -q 'ELF.*, stripped' <<<"$(file -b "$game")"
expect "the program looks for its data in /usr/share/games/ghost-of-tolvak" \
  grep -qaF /usr/share/games/ghost-of-tolvak "$game"
expect "the font is the repository's" cmp -s "$repo/qv-font.ttf" "$data/qv-font.ttf"
for folder in sprites sounds; do
  expect "$folder/ holds the repository's files, no more, no fewer" diff -r "$repo/$folder" "$data/$folder"
done
expect "the folder with a space in its name came along" test -n "$(ls -A "$data/sprites/Stairs Walls")"

desktop="$root/usr/share/applications/ghost-of-tolvak.desktop"
for line in 'Type=Application' 'Exec=ghost-of-tolvak' 'Icon=ghost-of-tolvak' 'Categories=(.*;)?Game;.*'; do
  expect "the desktop entry has $line" grep -qxE "$line" "$desktop"
done
icons=0
for icon in packaging/icons/*x*.png; do
  size=$(basename "$icon" .png)
  installed="$root/usr/share/icons/hicolor/$size/apps/ghost-of-tolvak.png"
  expect "icon $size is installed as committed" cmp -s "$icon" "$installed"
  expect "icon $size is ${size/x/ x } pixels" grep -q "PNG image data, ${size/x/ x }," <<<"$(file -b "$installed")"
  icons=$((icons + 1))
done
expect "the icon in $icons sizes, the same as installed" \
  test "$icons" = "$(find "$root/usr/share/icons" -name '*.png' | wc -l)"

expect "the copyright names us" grep -qF "$(head -n1 packaging/copyright)" "$docs/copyright"
expect "the copyright carries the font's licence" grep -qF "$(sed -n 8p qv-font-LICENSE.txt)" "$docs/copyright"
expect "the changelog's newest entry is version $version" \
  grep -q "^ghost-of-tolvak ($version) " <<<"$(zcat "$docs/changelog.gz" | head -n1)"
# gzip -n: no file name flag, no time stamp (bytes 3 to 7 of the header).
expect "the changelog is compressed with gzip -9n" \
  test "$(od -An -tx1 -j3 -N5 "$docs/changelog.gz" | tr -d ' ')" = 0000000000
expect "the man page reads without warnings" \
  test -z "$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/ghost-of-tolvak.6.gz" 2>&1 >/dev/null)"
expect "--version names version $version" grep -qF " $version" <<<"$(env -u DISPLAY "$game" --version 2>&1)"

# --- The unpacked game, started from an empty folder ------------------------------
start_display
need_tools xdotool xwd convert compare c++
cell_pixels="$scratch/cell-pixels"
c++ -std=c++17 -O2 tools/cell-pixels.cpp -o "$cell_pixels" -lsfml-graphics -lsfml-system || exit 1

# count IMAGE C0 R0 C1 R1 NAME: one of cell-pixels' counts for those cells,
# -1 when the picture cannot be read.
count() {
  local value
  value=$("$cell_pixels" "$1" "$2" "$3" "$4" "$5" 2>/dev/null | grep -oE "(^| )$6=-?[0-9]+" | cut -d= -f2)
  echo "${value:--1}"
}

# The committed icons are what make-icon makes now (to within rounding of the
# software renderer).
icon_dir=$(make_run_dir icon-run)
mkdir -p "$scratch/icons"
sizes=$(cd packaging/icons && ls *x*.png | cut -dx -f1 | sort -n)
# shellcheck disable=SC2086
(cd "$icon_dir" && "$repo/$build/make-icon" "$scratch/icons" $sizes >/dev/null 2>"$scratch/make-icon.err")
for icon in packaging/icons/*x*.png; do
  differing=$(compare -metric AE -fuzz 10% "$icon" "$scratch/icons/$(basename "$icon")" null: 2>&1)
  expect "$icon is what make-icon makes (pixels differing: $differing)" test "$differing" = 0
done

workdir="$scratch/empty"
pictures=$XDG_PICTURES_DIR
state=$XDG_STATE_HOME
mkdir -p "$workdir" "$scratch/home"
(cd "$workdir" && exec env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" ALSOFT_DRIVERS=null HOME="$scratch/home" \
   XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_STATE_HOME="$state" XDG_PICTURES_DIR="$pictures" QV_DATA_DIR="$data" \
   "$game" >"$scratch/stdout" 2>"$scratch/stderr") &
game_pid=$!

if ! await_window; then
  fail "the unpacked game opens no window"
  finish "$scratch/stderr"
fi
pass "the unpacked game opens its window"

# The title art lights up over ~3 s and its eyes open and shut at random:
# wait until the lower half is lit and both eyes are red.
shot="$scratch/title.png"
deadline=$(($(now_ms) + 20000))
lower=-1 left=-1 right=-1
while [ "$(now_ms)" -lt "$deadline" ]; do
  if xwd -silent -id "$wid" | convert xwd:- "$shot" 2>/dev/null; then
    lower=$(count "$shot" 0 15 79 29 lit)
    left=$(count "$shot" 34 8 37 11 red)
    right=$(count "$shot" 44 8 47 11 red)
    [ "$lower" -ge 2000 ] && [ "$left" -ge 30 ] && [ "$right" -ge 30 ] && break
  fi
  sleep 0.2
done
expect "the title screen shows (lit px in the lower half: $lower, red px at the eyes: $left and $right)" \
  test "$lower" -ge 2000 -a "$left" -ge 30 -a "$right" -ge 30

hold_key F12
picture=""
for _ in $(seq 200); do
  picture=$(ls -A "$pictures")
  [ -n "$picture" ] && break
  sleep 0.1
done
expect "F12 saves one ghost-of-tolvak-YYYYMMDD-HHMMSS.png in XDG_PICTURES_DIR (saw: ${picture:-nothing})" \
  grep -qxE 'ghost-of-tolvak-[0-9]{8}-[0-9]{6}\.png' <<<"$picture"
if [ -n "$picture" ] && [ "$(echo "$picture" | wc -l)" = 1 ]; then
  sleep 0.5  # written by the game: let it finish
  expect "the screenshot is a 1024 x 768 PNG" grep -q 'PNG image data, 1024 x 768,' <<<"$(file -b "$pictures/$picture")"
  lit=$(count "$pictures/$picture" 0 0 79 29 lit)
  expect "the screenshot shows the title ($lit lit px)" test "$lit" -ge 2000
fi

# Q on the title quits; a second Q covers a first one lost to the screenshot.
hold_key q
if ! wait_exit 10000; then
  echo "   the first Q did not end the game; a second one goes"
  hold_key q
  wait_exit 20000
fi
expect "Q ends the game with status 0 (status: ${status:-still running})" test "${status:-}" = 0
log="$state/ghost-of-tolvak/quorvane.log"
expect "the log in \$XDG_STATE_HOME/ghost-of-tolvak says \"Populated World!\"" grep -qF "Populated World!" "$log"
expect "nothing was written into the working folder" test -z "$(ls -A "$workdir")"

finish "$scratch/stderr" "$log"

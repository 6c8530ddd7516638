#!/usr/bin/env bash
# The ways a game can end and what it leaves, from outside, on the real
# program: kill -TERM, -INT and -HUP during --record end it as closing the
# window does and the recording replays the same game to that frame; the X
# server dying leaves the recording with its end line; a recording cut by
# kill -9 replays as far as it goes and says so; --record to the log is
# refused; a full disk during --record and under F12 is said at once; a
# read-only folder without a log still says why F12 saved nothing; bad
# recordings are refused with short, harmless messages; a second game in
# the same folder keeps the first one's log whole.
#   endings.sh GAME REPO
# The full-disk and read-only checks mount small tmpfs folders: they are
# skipped, saying so, where mount is not allowed.
set -uo pipefail

source "$(dirname "$0")/common.sh"
take_arguments GAME REPO -- "$@"
need_tools xdotool

mounts=()
on_cleanup() {
  local point
  stop_pid "${first_pid:-}"
  for point in "${mounts[@]}"; do umount "$point" 2>/dev/null; done
}
# small_disk DIR KILOBYTES [ro]: a tmpfs of that size at DIR; false when
# mount is not allowed here.
small_disk() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=${2}k,mode=0755" tmpfs "$1" 2>/dev/null || return 1
  mounts+=("$1")
}

# play_a_little: from the title into room 0 and a few steps, with keys that
# leave lines in a recording.
play_a_little() {
  sleep 3
  hold_key Return; sleep 1
  hold_key Return; sleep 1
  hold_key d 0.8
  hold_key s 0.5
}

# messages_until FILE LINE: the log's messages before the first that is LINE.
messages_until() { log_messages "$1" | sed "/^$2\$/,\$d"; }

# same_game WHAT RECORDED REPLAYED STOP [shorter]: the replayed log says
# what the recorded one said up to its last words (from the line matching
# STOP, an extended regular expression, on), apart from what only a replay
# says; with "shorter" the replay may stop earlier (a recording cut short
# ends with its last input, the game may have run on).
same_game() {
  local recorded replayed count difference
  recorded=$(log_messages "$2" | sed -E "/$4/,\$d")
  replayed=$(log_messages "$3" | grep -v 'stops before its end line')
  count=$(wc -l <<<"$recorded")
  if [ "${5:-}" = shorter ] && [ "$(wc -l <<<"$replayed")" -lt "$count" ]; then
    count=$(wc -l <<<"$replayed")
  fi
  difference=$(diff <(head -n "$count" <<<"$recorded") <(head -n "$count" <<<"$replayed") | head -n 6)
  if [ -z "$difference" ] && [ "$count" -gt 80 ]; then
    pass "$1: the replay's log says what the recorded game's said, $count lines"
  else
    fail "$1: the logs differ over their first $count lines (recorded < > replayed):"
    echo "$difference"
  fi
}

# replay NAME RECORDING: replays it, frames back to back; status set.
replay() {
  start_game "$1" QV_REPLAY_UNPACED=1 -- --replay "$2"
  wait_exit 120000 || { fail "$1: the replay has not ended"; return 1; }
}

start_display

# --- Signals during --record -------------------------------------------------------------
# A background job of a script starts with SIGINT ignored, and the game
# leaves an ignored signal ignored (nohup): these games start with the
# signals as a terminal gives them.
game_wrapper=(env --default-signal=INT,HUP)
for signal in TERM INT HUP; do
  number=$(kill -l "$signal")
  start_game "sig$signal" -- --record game.rec
  await_window || { no_window "sig$signal"; fail "no window for the game killed with $signal"; continue; }
  play_a_little
  xdotool keydown w
  sleep 0.4
  kill -"$signal" "$game_pid"
  wait_exit 20000
  xdotool keyup w
  recorded="$run_dir/game.rec"
  cp "$log" "$scratch/sig$signal.log"
  expect "kill -$signal during --record: exit $((128 + number)) (status ${status:-still running})" \
    [ "${status:-}" = $((128 + number)) ]
  expect "  the recording has its end line ($(tail -n1 "$recorded"), $(wc -l <"$recorded") lines)" \
    grep -qE '^end [0-9]+$' <(tail -n1 "$recorded")
  expect "  the log's last words: \"$(log_messages "$log" | grep '^Ended by signal')\", the log whole" \
    eval 'log_whole "$log" && log_messages "$log" | grep -q "^Ended by signal $number "'
  replay "sig$signal-replay" "$recorded"
  expect "  its replay ends with status 0 (status ${status:-still running})" [ "${status:-}" = 0 ]
  same_game "kill -$signal" "$scratch/sig$signal.log" "$log" '^Ended by signal'
done
game_wrapper=()

# --- The X server dying during --record ---------------------------------------------------------
start_game xdied -- --record game.rec
if await_window; then
  play_a_little
  stop_pid "$xvfb_pid"
  xvfb_pid=""
  wait_exit 20000
  expect "the X server gone during --record: exit 1 (status ${status:-still running})" [ "${status:-}" = 1 ]
  expect "  stderr says so: $(cat "$scratch/xdied.stderr" | grep -v 'vertical sync' | head -n2)" \
    grep -q 'the connection to the display was lost' "$scratch/xdied.stderr"
  expect "  the recording has its end line ($(tail -n1 "$run_dir/game.rec"), $(wc -l <"$run_dir/game.rec") lines)" \
    grep -qE '^end [0-9]+$' <(tail -n1 "$run_dir/game.rec")
  cp "$log" "$scratch/xdied.log"
  start_display
  replay xdied-replay "$scratch/xdied/game.rec"
  expect "  its replay on a new display ends with status 0 (status ${status:-still running})" [ "${status:-}" = 0 ]
  same_game "the X server gone" "$scratch/xdied.log" "$log" 'the connection to the display was lost'
else
  no_window xdied
  fail "no window for the game whose X server dies"
  start_display
fi

# --- kill -9: no end line ------------------------------------------------------------------
start_game killed -- --record game.rec
if await_window; then
  play_a_little
  kill -KILL "$game_pid"
  wait_exit 20000
  cp "$log" "$scratch/killed.log"
  cut="$run_dir/game.rec"
  expect "kill -9 during --record leaves no end line ($(tail -n1 "$cut"))" eval '! grep -q "^end" "$cut"'
  replay killed-replay "$cut"
  expect "  its replay plays what is there and exits 3 (status ${status:-still running})" [ "${status:-}" = 3 ]
  expect "  stderr says so once: $(cat "$scratch/killed-replay.stderr" | grep 'end line')" \
    [ "$(grep -c 'stops before its end line' "$scratch/killed-replay.stderr")" = 1 ]
  expect "  the log says so once" [ "$(log_messages "$log" | grep -c 'stops before its end line')" = 1 ]
  same_game "kill -9" "$scratch/killed.log" "$log" '^$' shorter
else
  no_window killed
  fail "no window for the game killed with -9"
fi

# --- --record to the log's own file --------------------------------------------------------
mkdir -p "$(make_run_dir ownlog)/sub"
for target in quorvane.log ./quorvane.log link.rec "sub/../quorvane.log"; do
  run_dir="$scratch/ownlog"
  echo "12:00:00: the last game's line" >"$run_dir/quorvane.log"
  ln -sf quorvane.log "$run_dir/link.rec"
  start_game ownlog -- --record "$target"
  wait_exit 20000
  expect "--record $target: refused, exit 1 (status ${status:-still running}): $(head -n1 "$scratch/ownlog.stderr")" \
    eval '[ "${status:-}" = 1 ] && grep -q "cannot record to .*: it is the game.s own log" "$scratch/ownlog.stderr"'
  expect "  the log is as it was" [ "$(cat "$run_dir/quorvane.log")" = "12:00:00: the last game's line" ]
done
rm -rf "$scratch/fresh"
run_dir=$(make_run_dir fresh)
ln -s quorvane.log "$run_dir/dangling.rec"
start_game fresh -- --record dangling.rec
wait_exit 20000
expect "--record to a link to the log not made yet: refused (status ${status:-still running}): $(head -n1 "$scratch/fresh.stderr")" \
  eval '[ "${status:-}" = 1 ] && grep -q "own log" "$scratch/fresh.stderr"'

# --- A full disk during --record, and F12 on it --------------------------------------------------
disk="$scratch/disk"
if small_disk "$disk" 64; then
  mkdir -p "$disk/pictures"
  start_game full XDG_PICTURES_DIR="$disk/pictures" -- --record "$disk/game.rec"
  if await_window; then
    play_a_little
    # The disk fills: the recording's last page takes some more lines.
    dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
    xdotool type --delay 8 "$(printf '1234567890%.0s' $(seq 40))"
    sleep 1
    expect "a full disk during --record is said at once: $(grep 'could not be written' "$scratch/full.stderr")" \
      grep -q 'game.rec: the recording could not be written from frame [0-9]* on: No space left on device; the game goes on' \
      "$scratch/full.stderr"
    # The log's line follows the one on stderr: give a loaded machine time.
    log_says_full() { log_messages "$log" | grep -q "could not be written from frame .*: No space left on device"; }
    for _ in $(seq 50); do log_says_full && break; sleep 0.1; done
    expect "  in the log too" log_says_full
    tap F12
    sleep 1
    expect "  F12: $(log_messages "$log" | grep Screenshot)" \
      eval 'log_messages "$log" | grep -q "^Screenshot could not be saved to $disk/pictures/ghost-of-tolvak-.*: No space left on device$"'
    expect "  no picture is left ($(ls "$disk/pictures" | wc -l) files)" [ -z "$(ls -A "$disk/pictures")" ]
    xdotool type --delay 8 "1234567890"
    expect "  the game goes on (its process runs)" kill -0 "$game_pid"
    hold_key q; sleep 3
    hold_key q
    wait_exit 20000
    expect "  it ends with exit 3, the recording incomplete (status ${status:-still running})" [ "${status:-}" = 3 ]
    expect "  the failure was told once ($(grep -c 'could not be written' "$scratch/full.stderr") lines)" \
      [ "$(grep -c 'could not be written' "$scratch/full.stderr")" = 1 ]
    expect "  the recording has no end line ($(tail -c 30 "$disk/game.rec" | tr '\n' '|'))" eval '! grep -q "^end" "$disk/game.rec"'
  else
    no_window full
    fail "no window for the game on a full disk"
  fi
else
  echo "skipped: the full disk (mount is not allowed here)"
fi

# --- F12 in a read-only folder, no Pictures folder, no log ---------------------------------------
readonly="$scratch/readonly"
if small_disk "$readonly" 64; then
  for name in qv-font.ttf sprites sounds; do ln -s "$repo/$name" "$readonly/$name"; done
  mount -o remount,ro "$readonly" && readonly_mounted=yes
  mkdir -p "$scratch/nopictures"
  start_game readonly HOME="$scratch/nopictures" XDG_PICTURES_DIR= XDG_STATE_HOME="$readonly/state"
  if await_window; then
    sleep 2
    tap F12
    sleep 1
    expect "F12 in a read-only folder without a log: $(grep Screenshot "$scratch/readonly.stderr")" \
      grep -q "^Screenshot could not be saved to $readonly/ghost-of-tolvak-.*: Read-only file system$" \
      "$scratch/readonly.stderr"
    hold_key q
    wait_exit 20000
  else
    no_window readonly
    fail "no window for the game in a read-only folder"
  fi
else
  echo "skipped: the read-only folder (mount is not allowed here)"
fi

# --- Bad recordings, and record targets that cannot be -------------------------------------------
bad="$scratch/bad"
mkdir -p "$bad/a-folder"
{ echo "qv-recording 1"; head -c 60000000 /dev/zero | tr '\0' x; echo; echo "end 3"; } >"$bad/long-line.rec"
printf 'qv-recording 1\n3 \033]0;pwned\007\033[2J pressed\nend 5\n' >"$bad/escapes.rec"
printf 'qv-recording 1\nend 2147483647\n' >"$bad/forever.rec"
: >"$bad/empty.rec"
head -c 4096 /dev/urandom >"$bad/random.rec"
head -c 4096 /dev/zero >"$bad/nul.rec"
printf 'qv-recording 1\n9 W pressed\n3 W released\nend 10\n' >"$bad/backwards.rec"
printf 'qv-recording 1\n-3 W pressed\nend 10\n' >"$bad/negative.rec"
printf 'qv-recording 1\n99999999999999999999 W pressed\nend 10\n' >"$bad/huge-number.rec"
head -c 100000000 /dev/zero >"$bad/100mb.rec"
mkfifo "$bad/fifo.rec"
for case in "long-line.rec:is longer than any line of a recording" "escapes.rec:unknown key" "forever.rec:past the longest recording" \
    "empty.rec:empty" "random.rec:not a recording" "nul.rec:not a recording" "backwards.rec:comes after frame 9" \
    "negative.rec:is not a frame number" "huge-number.rec:is not a frame number" "100mb.rec:too big" \
    "a-folder:not a regular file" "fifo.rec:not a regular file" "/dev/zero:not a regular file"; do
  file=${case%%:*}
  [[ "$file" == /* ]] || file="$bad/$file"
  start_game refused -- --replay "$file"
  wait_exit 20000
  bytes=$(wc -c <"$scratch/refused.stderr")
  expect "--replay ${file##*/}: exit 1 (status ${status:-still running}), $bytes bytes on stderr: $(head -c 160 "$scratch/refused.stderr" | cat -v)" \
    eval '[ "${status:-}" = 1 ] && [ "$bytes" -lt 400 ] && grep -q "${case#*:}" "$scratch/refused.stderr" && ! grep -q "$(printf "\033")" "$scratch/refused.stderr"'
done
targets=(/dev/full:"No space left on device")
[ -n "${readonly_mounted:-}" ] && targets+=("$readonly/game.rec:Read-only file system")
for case in "${targets[@]}"; do
  start_game refused -- --record "${case%%:*}"
  wait_exit 20000
  expect "--record ${case%%:*}: exit 1 (status ${status:-still running}): $(cat "$scratch/refused.stderr")" \
    eval '[ "${status:-}" = 1 ] && grep -q "cannot record to .*${case#*:}" "$scratch/refused.stderr"'
done

# --- Two games in one folder ---------------------------------------------------------------------
start_game first
if await_window; then
  first_pid=$game_pid first_log=$log first_wid=$wid
  sleep 2
  cp "$first_log" "$scratch/first-before.log"
  game_pid=""
  start_game first
  second_pid=$game_pid
  if await_window; then
    sleep 2
    expect "a second game in the same folder says so: $(grep 'another game' "$scratch/first.stderr")" \
      grep -q 'quorvane.log is the log of another game running now; this game.s log is quorvane-2.log' "$scratch/first.stderr"
    expect "  and writes quorvane-2.log" grep -q 'Populated World!' "$run_dir/quorvane-2.log"
    expect "  the first one's log still begins with its $(wc -l <"$scratch/first-before.log") lines" \
      cmp -s -n "$(wc -c <"$scratch/first-before.log")" "$scratch/first-before.log" "$first_log"
    hold_key q
    wait_exit 20000
  else
    fail "no window for the second game"
  fi
  game_pid=$first_pid wid=$first_wid
  focus_window "$wid"
  hold_key q
  wait_exit 20000
  expect "  the first game ends with 0 and its log whole (status ${status:-still running})" \
    eval '[ "${status:-}" = 0 ] && log_whole "$first_log" && [ "$(grep -c "Populated World!" "$first_log")" = 1 ]'
else
  no_window first
  fail "no window for the first game"
fi

finish "$scratch/sigTERM.stderr" "$scratch/xdied.stderr" "$scratch/full.stderr"

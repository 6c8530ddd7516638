#!/usr/bin/env bash
# The program's command line and where it finds its data and writes its
# log, from outside: --help and --version without a display, wrong
# arguments, recordings it must refuse, a game started from an empty folder.
#   command-line.sh GAME REPO
set -uo pipefail

source "$(dirname "$0")/common.sh"
take_arguments GAME REPO -- "$@"

# run_bare NAME ARGS...: runs the game without a display in a folder of its
# own; status, and NAME.out / NAME.err in the scratch folder.
run_bare() {
  local name=$1
  shift
  mkdir -p "$scratch/$name"
  (cd "$scratch/$name" && env -u DISPLAY timeout 20 "$game" "$@" >"$scratch/$name.out" 2>"$scratch/$name.err")
  status=$?
}

# --- Help and version, no display needed ------------------------------------------
run_bare help --help
if [ "$status" = 0 ] && grep -q '^Usage: ghost-of-tolvak' "$scratch/help.out" && grep -q -- '--replay FILE' "$scratch/help.out" \
    && grep -q 'F11' "$scratch/help.out" && [ ! -s "$scratch/help.err" ]; then
  pass "--help prints the usage on stdout and exits 0 ($(wc -l <"$scratch/help.out") lines)"
else
  fail "--help: status $status, stdout \"$(head -n3 "$scratch/help.out")\", stderr \"$(cat "$scratch/help.err")\""
fi
if grep -qF "This run's log: " "$scratch/help.out"; then
  pass "--help says where this run's log goes: $(grep -F "This run's log: " "$scratch/help.out" | sed 's/^ *//')"
else
  fail "--help does not say where the log goes"
fi
run_bare version --version
if [ "$status" = 0 ] && grep -qE '^Ghost of Tolvak [0-9]+\.[0-9]+' "$scratch/version.out"; then
  pass "--version prints \"$(cat "$scratch/version.out")\" and exits 0"
else
  fail "--version: status $status, \"$(cat "$scratch/version.out" "$scratch/version.err")\""
fi
if [ -z "$(find "$scratch/help" "$scratch/version" -mindepth 1)" ]; then
  pass "--help and --version leave no log behind"
else
  fail "--help or --version wrote files: $(find "$scratch/help" "$scratch/version" -mindepth 1)"
fi

# --- Wrong arguments ----------------------------------------------------------------
for arguments in "--bogus" "--record" "extra" "--record a.rec --replay b.rec"; do
  # shellcheck disable=SC2086
  run_bare wrong $arguments
  if [ "$status" = 2 ] && grep -q '^ghost-of-tolvak: ' "$scratch/wrong.err" && grep -q '^Usage:' "$scratch/wrong.err" \
      && [ ! -s "$scratch/wrong.out" ]; then
    pass "\"$arguments\": exit 2, $(head -n1 "$scratch/wrong.err"), the usage on stderr"
  else
    fail "\"$arguments\": status $status, stderr \"$(head -n1 "$scratch/wrong.err")\""
  fi
done

need_tools xdotool
start_display

# --- Recordings refused before anything opens -----------------------------------------
refused="$scratch/refused"
mkdir -p "$refused"
printf 'qv-recording 1\n10 Return pressed\n12 Enter held\nend 20\n' >"$refused/bad.rec"
for case in "bad.rec:line 3: unknown key \"Enter\"" "none.rec:cannot open"; do
  file=${case%%:*}
  want=${case#*:}
  start_game refused XDG_STATE_HOME="$refused/state" -- --replay "$file"
  window=""
  for _ in $(seq 20); do
    window=$(game_windows | head -n1)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  wait_exit 20000
  if [ "${status:-}" = 1 ] && grep -qF "$file: $want" "$scratch/refused.stderr" && [ -z "$window" ]; then
    pass "--replay $file refused: $(cat "$scratch/refused.stderr")"
  else
    fail "--replay $file: status ${status:-running}, window \"$window\", stderr \"$(cat "$scratch/refused.stderr")\""
  fi
done
if [ -z "$(find "$refused" -name quorvane.log)" ]; then
  pass "a refused recording writes no log"
else
  fail "a refused recording wrote $(find "$refused" -name quorvane.log)"
fi
start_game refused QV_DATA_DIR="$repo" XDG_STATE_HOME="$refused/state" -- --record "$refused/no-folder/game.rec"
wait_exit 20000
if [ "${status:-}" = 1 ] && grep -q 'cannot record to .*no-folder/game.rec' "$scratch/refused.stderr"; then
  pass "--record into a missing folder: exit 1, $(cat "$scratch/refused.stderr")"
else
  fail "--record into a missing folder: status ${status:-running}, \"$(cat "$scratch/refused.stderr")\""
fi

# --- Started from an empty folder, the data elsewhere --------------------------------
# play_from NAME ENV...: starts the game in an empty folder with the given
# environment, lets it run a little, then quits with Q; status set.
play_from() {
  mkdir -p "$scratch/$1"
  start_game "$@"
  status=""
  if ! await_window; then
    wait_exit 20000
    return 1
  fi
  sleep 2
  hold_key q
  wait_exit 20000
}

state="$scratch/state"
if play_from anywhere QV_DATA_DIR="$repo" XDG_STATE_HOME="$state" && [ "$status" = 0 ]; then
  pass "from an empty folder with QV_DATA_DIR: the title, Q, exit 0"
else
  fail "from an empty folder with QV_DATA_DIR: status ${status:-no window}, \"$(cat "$scratch/anywhere.stderr")\""
fi
log="$state/ghost-of-tolvak/quorvane.log"
if [ -f "$log" ] && [ "$(grep -c 'Loaded sprite successfully' "$log")" = 67 ] && grep -q 'Populated World!' "$log" \
    && [ -z "$(ls -A "$scratch/anywhere")" ]; then
  pass "the log went to \$XDG_STATE_HOME/ghost-of-tolvak/quorvane.log with all 67 sprites; the folder stays empty"
else
  fail "the log is not where it should be: $(find "$scratch/anywhere" "$state" -type f 2>/dev/null)"
fi

mkdir -p "$scratch/home"
if play_from home-state QV_DATA_DIR="$repo" HOME="$scratch/home" XDG_STATE_HOME= && [ "$status" = 0 ] \
    && [ -f "$scratch/home/.local/state/ghost-of-tolvak/quorvane.log" ]; then
  pass "without XDG_STATE_HOME the log goes to ~/.local/state/ghost-of-tolvak/"
else
  fail "without XDG_STATE_HOME: status ${status:-no window}, files: $(find "$scratch/home" -type f)"
fi

echo "a file" >"$scratch/not-a-folder"
if play_from no-log QV_DATA_DIR="$repo" HOME="$scratch/not-a-folder" XDG_STATE_HOME="$scratch/not-a-folder/state" \
    && [ "$status" = 0 ]; then
  pass "with no place for its log the game still plays and ends with 0"
else
  fail "with no place for its log: status ${status:-no window}"
fi
if grep -q '^Warning: cannot make the log folder .*not-a-folder.*the game runs without a log$' "$scratch/no-log.stderr"; then
  pass "stderr says: $(grep '^Warning' "$scratch/no-log.stderr")"
else
  fail "no warning about the log on stderr: \"$(cat "$scratch/no-log.stderr")\""
fi

mkdir -p "$scratch/missing"
(cd "$scratch/missing" && env QV_DATA_DIR="$scratch/nowhere" XDG_STATE_HOME="$state" timeout 20 "$game" \
    >"$scratch/missing.out" 2>"$scratch/missing.err")
status=$?
if [ "$status" = 1 ] && grep -qF "qv-font.ttf was not found in $scratch/nowhere (the folder QV_DATA_DIR names)" "$scratch/missing.err"; then
  pass "QV_DATA_DIR naming a missing folder: exit 1, $(cat "$scratch/missing.err")"
else
  fail "QV_DATA_DIR naming a missing folder: status $status, \"$(cat "$scratch/missing.err")\""
fi

finish

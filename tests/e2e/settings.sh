#!/usr/bin/env bash
# Settings kept between runs of the real program, from outside: F11 and M in
# one run hold in the next (the window starts fullscreen, the mix silent), a
# broken settings file gives the defaults and one log line and stays as it
# was, --no-focus-pause holds for its run and is not saved.
#   settings.sh GAME REPO
set -uo pipefail
source "$(dirname "$0")/common.sh"
take_arguments GAME REPO -- "$@"
need_tools Xvfb xdotool sox

# --- Helpers -------------------------------------------------------------------
# setting KEY: the value the settings file gives it, "" when none.
setting() { sed -n -E "s/^$1 = (.*)$/\\1/p" "$settings_file" 2>/dev/null; }

# start_run NAME ARGS...: the game in a folder of its own with ARGS, its
# mix going to NAME.wav; waits until its world is there.
start_run() {
  run=$1
  shift
  wave_conf "$run"
  start_game "$run" "$wave_env" -- "$@"
  if ! await_window 15 || ! await_log "Populated World!" 15; then
    fail "$run: the game did not start on $DISPLAY"
    no_window "$run"
    exit 1
  fi
}

# mix_rms: the RMS amplitude of the last 2 s of this run's mix, 3 s after
# its start screen appeared (the title music plays from its first frame).
mix_rms() {
  sleep 3
  local length
  read -r length _ < <(wav_snapshot "$run-mix")
  rms_of "$scratch/$run-mix.wav" "$(awk -v l="${length:-0}" 'BEGIN { print (l > 2) ? l - 2 : 0 }')" 2
}

# settings_are FULLSCREEN MUTE FOCUS-PAUSE: what the file holds.
settings_are() {
  [ "$(setting fullscreen)" = "$1" ] && [ "$(setting mute)" = "$2" ] && [ "$(setting focus-pause)" = "$3" ]
}
file_says() { echo "fullscreen = $(setting fullscreen), mute = $(setting mute), focus-pause = $(setting focus-pause)"; }

# --- --help names the file --------------------------------------------------------
help_line=$(env -u DISPLAY "$game" --help | grep -F "This run's settings: ")
expect "--help names this run's settings file: ${help_line#  }" [ "$help_line" = "  This run's settings: $settings_file" ]
help_line=$(env -u DISPLAY XDG_CONFIG_HOME=relative HOME=/home/ann "$game" --help | grep -F "This run's settings: ")
expect "--help with a relative XDG_CONFIG_HOME: ${help_line#  }" \
  [ "$help_line" = "  This run's settings: /home/ann/.config/ghost-of-tolvak/settings.ini" ]

start_display 1280x1024x24

# ================================================================================
# 1. No settings yet: the defaults, without a word; F11 is saved.
start_run first
expect "1. no settings file: a 1024 x 768 window at (128, 128)" await_geometry 1024 768 128 128
rms=$(mix_rms)
expect "1. the title music plays (RMS $rms)" awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }'
hold_key F11
expect "1. F11: the window fills the 1280 x 1024 screen" await_geometry 1280 1024 0 0
expect "1. the file is written at once: $(file_says)" settings_are true false true
leftovers=$(find "$XDG_CONFIG_HOME" -mindepth 2 ! -name settings.ini)
expect "1. only settings.ini in its folder${leftovers:+: $leftovers}" [ -z "$leftovers" ]
expect "1. the log says nothing of settings when there is no file" [ "$(log_messages "$log" | grep -c '^Settings')" = 0 ]
quit_from_title "$run"

# ================================================================================
# 2. Fullscreen held; M is saved.
start_run fullscreen
expect "2. the window starts fullscreen, 1280 x 1024 at (0, 0)" await_geometry 1280 1024 0 0
expect "2. the log says \"Settings: fullscreen on\", not \"Fullscreen on\"" \
  test "$(log_count "Settings: fullscreen on")" = 1 -a "$(log_count "Fullscreen on")" = 0
hold_key m
sleep 0.3
expect "2. M is saved: $(file_says)" settings_are true true true
quit_from_title "$run"

# ================================================================================
# 3. The mute held, not switched.
start_run muted
expect "3. still fullscreen" await_geometry 1280 1024 0 0
expect "3. the log says \"Settings: sound off\" once and nothing of switching the sound" \
  test "$(log_count "Settings: sound off")" = 1 -a "$(log_count "Sound off")" = 0 -a "$(log_count "Sound on")" = 0
rms=$(mix_rms)
expect "3. the mix is silent (RMS $rms)" awk -v r="${rms:-1}" 'BEGIN { exit !(r < 0.001) }'
quit_from_title "$run"
expect "3. a run that changes nothing leaves the file: $(file_says)" settings_are true true true

# ================================================================================
# 4. A broken file: the defaults, one line, the file untouched.
printf '# by hand\nfullscreen = true\nmute = loud\n' >"$settings_file"
cp "$settings_file" "$scratch/broken.ini"
start_run broken
expect "4. a broken file: the 1024 x 768 window at (128, 128)" await_geometry 1024 768 128 128
complaints=$(log_messages "$log" | grep -c '^Settings')
complaint=$(log_messages "$log" | grep '^Settings' | head -n1)
one_complaint() { [ "$complaints" = 1 ] && [[ "$complaint" == "Settings: $settings_file line 3: "*"; the defaults are used" ]]; }
expect "4. one log line ($complaints): $complaint" one_complaint
rms=$(mix_rms)
expect "4. with the defaults the music plays (RMS $rms)" awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }'
quit_from_title "$run"
expect "4. the broken file is as it was after the run" cmp -s "$settings_file" "$scratch/broken.ini"

# ================================================================================
# 5. --no-focus-pause for one run: another change saves the stored value.
printf 'focus-pause = yes\nmute = off\n' >"$settings_file"
start_run no-focus-pause --no-focus-pause
expect "5. the log says the focus pause is off for this run" \
  [ "$(log_count "Settings: focus pause off for this run (--no-focus-pause)")" = 1 ]
hold_key F11
expect "5. F11" await_geometry 1280 1024 0 0
expect "5. the file keeps the stored focus-pause as written: $(file_says)" settings_are true off yes
quit_from_title "$run"

# ================================================================================
# 6. The user's own file, kept behind a link with their dotfiles: many
# switches change its values and nothing else, and the link stays a link.
mkdir -p "$scratch/dotfiles"
printf '# mine, by hand\n\nfullscreen = false\n  # quiet at night\nmute=off\nvolume = 3\n' >"$scratch/dotfiles/tolvak.ini"
chmod 644 "$scratch/dotfiles/tolvak.ini"
rm -f "$settings_file"
ln -s "$scratch/dotfiles/tolvak.ini" "$settings_file"
start_run linked
for _ in 1 2 3 4 5; do
  hold_key m
  sleep 0.2
done
hold_key F11
expect "6. F11" await_geometry 1280 1024 0 0
hold_key F11
expect "6. F11 again" await_geometry 1024 768 128 128
hold_key F11
expect "6. and once more" await_geometry 1280 1024 0 0
quit_from_title "$run"
expected=$(printf '# mine, by hand\n\nfullscreen = true\n  # quiet at night\nmute=true\nvolume = 3\n')
expect "6. the user's lines are all there, with the values switched" [ "$(cat "$scratch/dotfiles/tolvak.ini")" = "$expected" ]
expect "6. settings.ini is still a link" [ -L "$settings_file" ]
expect "6. its target keeps mode 644" [ "$(stat -c %a "$scratch/dotfiles/tolvak.ini")" = 644 ]
leftovers=$(find "$XDG_CONFIG_HOME" "$scratch/dotfiles" -mindepth 1 ! -name settings.ini ! -name tolvak.ini ! -type d)
expect "6. no temporary file left${leftovers:+: $leftovers}" [ -z "$leftovers" ]

finish "$scratch"/*.stderr

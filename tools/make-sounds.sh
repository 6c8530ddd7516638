#!/usr/bin/env bash
# Synthesises every sound effect and both pieces of music of the game into
# sounds/. Nothing is sampled: each file is built here from oscillators and
# noise with sox (which needs Ogg Vorbis support, libsox-fmt-base).
# The results are committed; rerun only to change them.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/sounds"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

RATE=44100

# -R makes sox's noise the same on every run, so a rerun rebuilds the same
# files.
sx() { sox -R "$@"; }

# Floating-point arithmetic for the shell.
calc() { awk "BEGIN { printf \"%.6f\", $* }"; }

# gen FILE CHANNELS EFFECT... : new audio in the work folder, made from nothing.
gen() {
  local file=$1 channels=$2
  shift 2
  sx -r "$RATE" -c "$channels" -n "$work/$file" "$@"
}

# fx IN OUT EFFECT... : runs effects over a work file.
fx() {
  local in=$1 result=$2
  shift 2
  sx "$work/$in" "$work/$result" "$@"
}

# mix OUT FILE:GAIN... : the sum of work files, each at its own gain. Shorter
# inputs are padded with silence.
mix() {
  local result=$1 item
  shift
  local inputs=()
  for item in "$@"; do inputs+=(-v "${item#*:}" "$work/${item%%:*}"); done
  if [ ${#inputs[@]} -eq 3 ]; then
    sx "${inputs[@]}" "$work/$result"
  else
    sx -m "${inputs[@]}" "$work/$result"
  fi
}

# One long stretch of white noise; each noisy part takes its own slice of it,
# since -R would otherwise give every part the same noise. It is kept well
# below full scale so that filters and mixes have room.
gen noise.sox 1 synth 120 noise gain -14
gen noise2.sox 2 synth 120 noise gain -14

# noise OUT OFFSET LENGTH EFFECT... : a mono slice of the noise.
noise() {
  local result=$1 offset=$2 length=$3
  shift 3
  sx "$work/noise.sox" "$work/$result" trim "$offset" "$length" "$@"
}

# decay LENGTH : an exponential fall of 100 dB from the start to LENGTH, which
# must be the length of the sound it shapes (sox would cut a longer one short).
decay() { echo fade l 0 "$1" "$1"; }

# wav WORK_FILE NAME LEVEL : writes 16-bit PCM WAV (SFML refuses float WAV),
# peak-normalised to LEVEL dBFS.
wav() {
  sx "$work/$1" -b 16 -e signed-integer "$out/$2" gain -n "$3"
}

# ---------------------------------------------------------------------------
# Footsteps on tile: a hard heel crack, the ring of the tile, a dull thump
# of the body's weight and sometimes the toe landing just after.
#   step NAME RING_HZ THUMP_HZ LENGTH TOE_AT NOISE_OFFSET
step() {
  local name=$1 ring=$2 thump=$3 length=$4 toe=$5 off=$6
  noise s_crack.sox "$off" 0.012 highpass 1500 $(decay 0.012)
  noise s_ring.sox "$(calc "$off + 1")" 0.09 bandpass "$ring" 5q \
    bandpass "$ring" 3q $(decay 0.09)
  noise s_grit.sox "$(calc "$off + 2")" 0.05 bandpass "$(calc "$ring * 0.55")" 1.5q \
    $(decay 0.05)
  gen s_thump.sox 1 synth 0.07 sine "$thump:$(calc "$thump * 0.6")" \
    fade q 0.002 $(decay 0.07)
  # Silence of the whole length, so that the mix has room for the room.
  gen s_frame.sox 1 synth "$length" sine 0 gain -100
  local parts=(s_frame.sox:1 s_crack.sox:3 s_ring.sox:5 s_grit.sox:1.3 s_thump.sox:0.12)
  if [ "$toe" != 0 ]; then
    noise s_toe.sox "$(calc "$off + 3")" 0.05 highpass 900 \
      bandpass "$(calc "$ring * 0.8")" 2q $(decay 0.05) pad "$toe"
    parts+=(s_toe.sox:0.9)
  fi
  mix s_dry.sox "${parts[@]}"
  # A small hard-walled room, cut off before it outlasts the step.
  fx s_dry.sox s_step.sox highpass 70 reverb 25 40 12 fade t 0 "$length" 0.03
  wav s_step.sox "$name" -1
}
step tile1.wav 2400 150 0.16 0.065 0
step tile2.wav 1900 118 0.20 0.090 5
step tile3.wav 3100 172 0.13 0 10
step tile4.wav 2750 135 0.22 0.110 15

# ---------------------------------------------------------------------------
# Ghost stings: one of the three plays when the ghost shows up.

# 1: a swell of detuned saws around D3 with a tritone above and a thin
# whistle on top, sagging in pitch as it dies.
for voice in "1 146.83" "2 146.10" "3 147.60" "4 207.65" "5 208.60" "6 73.42"; do
  set -- $voice
  gen g1_$1.sox 1 synth 2.6 sawtooth "$2"
done
gen g1_whistle.sox 1 synth 2.6 sine 1174.66 tremolo 5.5 30
mix g1_dry.sox g1_1.sox:0.13 g1_2.sox:0.13 g1_3.sox:0.13 g1_4.sox:0.09 g1_5.sox:0.09 \
  g1_6.sox:0.11 g1_whistle.sox:0.12
fx g1_dry.sox g1.sox lowpass 1100 lowpass 1800 fade q 1.7 2.6 0.9 \
  bend 1.5,-300,1.0 gain -6 pad 0 0.4 reverb 80 50 100 fade t 0 3.0 0.4
wav g1.sox ghost_spawned_l4d_1.wav -1

# 2: a whisper: two bands of noise sweeping past each other, fluttering like
# breath through teeth.
noise g2_a.sox 20 2.3 bandpass 700 3q bend 0.1,1900,1.0 0.1,-1100,0.9 \
  lowpass 7000 tremolo 13 45 fade h 0.35 2.3 0.9
noise g2_b.sox 25 2.3 bandpass 2600 5q bend 0.2,-700,0.8 0.1,900,1.0 \
  lowpass 8000 tremolo 7 60 fade h 0.8 2.3 0.7
mix g2_dry.sox g2_a.sox:1.0 g2_b.sox:0.8
fx g2_dry.sox g2.sox highpass 250 gain -3 pad 0 0.3 reverb 70 40 80 fade t 0 2.6 0.3
wav g2.sox ghost_spawned_l4d_2.wav -1

# 3: a struck cluster of close semitones and a tritone, shaken by tremolo.
for voice in "1 square 220.00" "2 square 233.08" "3 square 246.94" "4 square 311.13" \
            "5 sine 880.00" "6 sine 932.33" "7 sine 55.00"; do
  set -- $voice
  gen g3_$1.sox 1 synth 2.2 "$2" "$3"
done
mix g3_dry.sox g3_1.sox:0.09 g3_2.sox:0.09 g3_3.sox:0.09 g3_4.sox:0.07 g3_5.sox:0.1 \
  g3_6.sox:0.1 g3_7.sox:0.24
fx g3_dry.sox g3.sox lowpass 1800 fade q 0.03 2.2 1.7 tremolo 7 75 \
  gain -6 pad 0 0.3 reverb 60 50 90 fade t 0 2.5 0.4
wav g3.sox ghost_spawned_l4d_3.wav -1

# ---------------------------------------------------------------------------
# Game over: a low blow with a funeral bell struck in it, dropping away under
# a falling pair of saws a semitone apart, dying out into the dark.
gen o_hit.sox 1 synth 1.8 sine 85:30 fade q 0.004 $(decay 1.8)
noise o_boom.sox 30 1.2 lowpass 400 lowpass 300 fade q 0.004 $(decay 1.2)
noise o_smack.sox 32 0.25 bandpass 900 1q fade q 0.002 $(decay 0.25)
# The bell's partials are inharmonic, as a real bell's are; the higher die first.
toll=()
for voice in "1 110.00 3.6 0.5" "2 303.60 2.4 0.3" "3 594.00 1.4 0.2" "4 130.81 3.0 0.15"; do
  set -- $voice
  gen "o_toll$1.sox" 1 synth "$3" sine "$2" fade q 0.003 $(decay "$3")
  toll+=("o_toll$1.sox:$4")
done
mix o_toll.sox "${toll[@]}"
gen o_saw1.sox 1 synth 3.6 sawtooth 110-41.2
gen o_saw2.sox 1 synth 3.6 sawtooth 116.54-43.65
gen o_moan.sox 1 synth 3.6 sine 220-82.4 tremolo 4 40
mix o_drone.sox o_saw1.sox:0.3 o_saw2.sox:0.3 o_moan.sox:0.15
fx o_drone.sox o_drone2.sox lowpass 1500 lowpass 1200 fade q 0.15 3.6 1.6
mix o_dry.sox o_hit.sox:0.3 o_boom.sox:3 o_smack.sox:2.5 o_toll.sox:0.7 o_drone2.sox:0.9
fx o_dry.sox o_over.sox overdrive 4 gain -6 pad 0 0.3 reverb 60 50 100 fade t 0 3.9 0.6
# It sounds together with the scream; both leave headroom for their sum.
wav o_over.sox gameover.wav -3

# ---------------------------------------------------------------------------
# Scream: a buzzing voice shaped into an open "ah", pitch shooting up and
# then collapsing, with hoarse breath noise riding on it.
gen sc_voice.sox 1 synth 1.7 sawtooth 520
fx sc_voice.sox sc_voice2.sox gain -18 equalizer 900 1.5q +12 equalizer 1400 2q +9 \
  equalizer 2900 2q +8 highpass 300 bend 0.02,800,0.4 0.15,-1400,1.0 \
  tremolo 31 35 overdrive 12
noise sc_breath.sox 40 1.7 bandpass 3000 1q bend 0.02,800,0.4 0.15,-1400,1.0 \
  tremolo 23 50
mix sc_dry.sox sc_voice2.sox:0.6 sc_breath.sox:3
fx sc_dry.sox sc.sox fade t 0.05 1.7 0.55 gain -6 pad 0 0.2 reverb 30 50 40 \
  lowpass 9000 fade t 0 1.9 0.2
sx "$work/sc.sox" -C 5 "$out/scream.ogg" gain -n -3

# ---------------------------------------------------------------------------
# Door: the lock's two metallic clicks, then the hinge creaking open (stick
# and slip: a rough pulse train ringing in the wood), then a soft stop.
noise d_click1.sox 50 0.05 highpass 2000 bandpass 3800 3q fade q 0.001 $(decay 0.05)
gen d_ting1.sox 1 synth 0.12 sine 3150 fade q 0.001 $(decay 0.12)
gen d_ting2.sox 1 synth 0.08 sine 4720 fade q 0.001 $(decay 0.08)
noise d_clack.sox 51 0.07 bandpass 1800 2q fade q 0.001 $(decay 0.07) pad 0.09
gen d_bolt.sox 1 synth 0.08 sine 180 fade q 0.002 $(decay 0.08) pad 0.09
gen d_pulses.sox 1 synth 0.8 square 38:64 0 0 6
fx d_pulses.sox d_creak.sox gain -12 bend 0.05,500,0.3 0.05,-300,0.3 bandpass 900 3q \
  equalizer 1900 2q +8 highpass 200 tremolo 6 40 overdrive 6 fade h 0.08 0.8 0.25 \
  pad 0.26
gen d_stop.sox 1 synth 0.2 sine 90 fade q 0.003 $(decay 0.2) pad 0.9
gen d_frame.sox 1 synth 1.2 sine 0 gain -100
mix d_dry.sox d_frame.sox:1 d_click1.sox:4 d_ting1.sox:0.2 d_ting2.sox:0.12 d_clack.sox:3.5 \
  d_bolt.sox:0.3 d_creak.sox:0.9 d_stop.sox:0.4
fx d_dry.sox d_door.sox gain -6 reverb 35 50 30 fade t 0 1.2 0.1
wav d_door.sox door.wav -1

# ---------------------------------------------------------------------------
# Music. Both pieces loop, so each is built to be exactly periodic over its
# length LOOP: every steady tone has a whole number of cycles in it (its
# frequency is a multiple of 1/LOOP), every slow swell likewise, notes that
# ring past the end are folded back onto the start, and effects with memory
# (filters, reverb) run over two copies back to back, keeping the second, so
# what they carry over the joint is exactly what a loop would carry.
LOOP=40
LOOPN=$((LOOP * RATE))

# loopfx IN OUT EFFECT... : effects as they sound in the middle of the loop.
# Only effects that keep the length and whose own rates divide LOOP.
loopfx() {
  local in=$1 result=$2
  shift 2
  sx "$work/$in" "$work/$result" repeat 1 "$@" trim "${LOOPN}s"
}

# fold IN OUT : wraps everything past LOOP round onto the start.
fold() {
  sx "$work/$1" "$work/f_head.sox" trim 0 "${LOOPN}s" pad 0 1
  sx "$work/$1" "$work/f_tail.sox" trim "${LOOPN}s"
  sx -m -v 1 "$work/f_head.sox" -v 1 "$work/f_tail.sox" "$work/f_all.sox"
  sx "$work/f_all.sox" "$work/$2" trim 0 "${LOOPN}s"
}

# tone OUT LEFT_HZ RIGHT_HZ [TYPE] : a steady stereo tone over the whole loop.
tone() { gen "$1" 2 synth "${LOOPN}s" "${4:-sine}" "$2" "${4:-sine}" "$3"; }

# bell OUT HZ START LENGTH PAN GAIN : a struck tone; the upper partials die
# sooner, as in a small bell or a music box. PAN from -1 (left) to 1.
bell() {
  local result=$1 hz=$2 start=$3 length=$4 pan=$5 gain=$6
  gen b1.sox 1 synth "$length" sine "$hz" fade q 0.004 $(decay "$length")
  local short; short=$(calc "$length * 0.5")
  gen b2.sox 1 synth "$short" sine "$(calc "$hz * 2")" fade q 0.003 $(decay "$short")
  short=$(calc "$length * 0.2")
  gen b3.sox 1 synth "$short" sine "$(calc "$hz * 4.07")" fade q 0.002 $(decay "$short")
  mix b_mono.sox b1.sox:0.6 b2.sox:0.22 b3.sox:0.08
  fx b_mono.sox "$result" remix "1v$(calc "$gain * sqrt(0.5 * (1 - $pan))")" \
    "1v$(calc "$gain * sqrt(0.5 * (1 + $pan))")" pad "$start"
}

# rotate IN OUT : the same loop, started where both channels pass closest to
# zero and slowly; a loop is seamless from any frame, and this one also
# starts the music without a click.
rotate() {
  local at
  at=$(sx "$work/$1" -t dat - trim 0 2 | awk '
    /^;/ { next }
    {
      s = abs($2) + abs($3) + 4 * (abs($2 - l) + abs($3 - r))
      if (n > 0 && (best == "" || s < best)) { best = s; at = n }
      l = $2; r = $3; n++
    }
    function abs(x) { return x < 0 ? -x : x }
    END { print at }')
  sx "$work/$1" "$work/r_tail.sox" trim "${at}s"
  sx "$work/$1" "$work/r_head.sox" trim 0 "${at}s"
  sx "$work/r_tail.sox" "$work/r_head.sox" "$work/$2"
}

# ogg WORK_FILE NAME QUALITY LEVEL : writes a finished loop as Ogg Vorbis of
# that quality, peak-normalised to LEVEL dBFS. The music sits well under the
# effects, which have to carry over it.
ogg() {
  sx "$work/$1" -C "$3" "$out/$2" gain -n "$4"
}

# --- Background: a low A drone beating slowly between the ears, a minor
# second and a tritone that come and go, a high thin whine, wind, and a few
# lonely bell notes in a cold room; one far-off thud.
tone m_a1.sox 55.0 55.1
tone m_a2.sox 110.0 110.05
tone m_e2.sox 82.4 82.45
tone m_sub.sox 27.5 27.5 sawtooth
mix m_drone_dry.sox m_a1.sox:0.42 m_a2.sox:0.2 m_e2.sox:0.14 m_sub.sox:0.14
loopfx m_drone_dry.sox m_drone.sox lowpass 320 tremolo 0.05 35

tone m_bb2.sox 116.55 116.6
tone m_ds2.sox 77.8 77.75
mix m_dread_dry.sox m_bb2.sox:0.5 m_ds2.sox:0.5
loopfx m_dread_dry.sox m_dread.sox lowpass 500 tremolo 0.075 95

tone m_wh1.sox 1318.5 1319.0
tone m_wh2.sox 1396.9 1396.9
mix m_whine_dry.sox m_wh1.sox:0.5 m_wh2.sox:0.35
loopfx m_whine_dry.sox m_whine.sox tremolo 0.025 100 tremolo 5.5 25

sx "$work/noise2.sox" "$work/m_wind_dry.sox" trim 0 "${LOOPN}s"
loopfx m_wind_dry.sox m_wind.sox highpass 150 lowpass 900 lowpass 900 \
  tremolo 0.1 70 tremolo 0.025 60

notes=()
n=0
for voice in "329.63 2.0 -0.4" "349.23 8.5 0.3" "329.63 11.0 0.5" "261.63 17.0 -0.6" \
            "246.94 24.0 0.2" "220.00 26.5 -0.2" "311.13 31.0 0.6" "329.63 33.5 -0.5" \
            "164.81 38.5 0.0"; do
  set -- $voice
  n=$((n + 1))
  bell "m_n$n.sox" "$1" "$2" 7 "$3" 0.45
  notes+=("m_n$n.sox:1")
done
# The thud: something heavy falling somewhere else in the building.
gen m_thud1.sox 1 synth 2 sine 55:30 fade q 0.01 $(decay 2)
noise m_thud2.sox 60 1.5 lowpass 150 lowpass 150 fade q 0.01 $(decay 1.5)
mix m_thud_m.sox m_thud1.sox:0.6 m_thud2.sox:1.2
fx m_thud_m.sox m_thud.sox remix 1v0.5 1v0.7 pad 20.5
notes+=(m_thud.sox:1)
mix m_notes_long.sox "${notes[@]}"
fold m_notes_long.sox m_notes_dry.sox
loopfx m_notes_dry.sox m_notes.sox reverb 85 60 100 100 30 0

mix m_all.sox m_drone.sox:0.36 m_dread.sox:0.128 m_whine.sox:0.054 m_wind.sox:3.3 \
  m_notes.sox:1.17
rotate m_all.sox m_loop.sox
ogg m_loop.sox background.ogg 3 -10

# --- Ending: the same dark room at dawn. A soft F drone, slow chords (F,
# A minor, D minor, B flat) that swell and fade into each other, a gentle
# music-box line over them, and a light breeze.
tone e_f1.sox 43.65 43.65
tone e_f2.sox 87.3 87.35
tone e_c3.sox 130.8 130.85
mix e_drone_dry.sox e_f1.sox:0.3 e_f2.sox:0.45 e_c3.sox:0.2
loopfx e_drone_dry.sox e_drone.sox lowpass 400 tremolo 0.05 25

# pad_voice OUT HZ START : one chord voice, two detuned triangles spread apart.
pad_voice() {
  local result=$1 hz=$2 start=$3
  gen p_l.sox 1 synth 13 triangle "$hz" fade h 3.5 13 4.5
  gen p_r.sox 1 synth 13 triangle "$(calc "$hz * 1.004")" fade h 3.5 13 4.5
  sx -M "$work/p_l.sox" "$work/p_r.sox" "$work/$result" pad "$start"
}
pads=()
n=0
chord=0
for notes_hz in "174.61 220.00 261.63 87.31" "164.81 220.00 261.63 110.00" \
                "146.83 174.61 220.00 73.42" "146.83 174.61 233.08 58.27"; do
  for hz in $notes_hz; do
    n=$((n + 1))
    pad_voice "e_p$n.sox" "$hz" "$(calc "10 * $chord + 0.5")"
    pads+=("e_p$n.sox:0.16")
  done
  chord=$((chord + 1))
done
mix e_pads_long.sox "${pads[@]}"
fold e_pads_long.sox e_pads_dry.sox
loopfx e_pads_dry.sox e_pads.sox lowpass 1400 reverb 70 60 100 100 20 0

bells=()
n=0
for voice in "440.00 1.5 -0.3" "523.25 3.5 0.3" "698.46 6.0 0.0" "659.26 12.0 0.4" \
            "523.25 14.5 -0.2" "440.00 17.0 0.2" "587.33 22.0 -0.4" "698.46 24.5 0.3" \
            "440.00 27.0 0.0" "587.33 32.0 0.2" "523.25 34.5 -0.3" "349.23 37.5 0.1"; do
  set -- $voice
  n=$((n + 1))
  bell "e_b$n.sox" "$1" "$2" 6 "$3" 0.3
  bells+=("e_b$n.sox:1")
done
mix e_bells_long.sox "${bells[@]}"
fold e_bells_long.sox e_bells_dry.sox
loopfx e_bells_dry.sox e_bells.sox lowpass 5000 reverb 75 50 100 100 25 0

sx "$work/noise2.sox" "$work/e_air_dry.sox" trim 50 "${LOOPN}s"
loopfx e_air_dry.sox e_air.sox highpass 400 lowpass 2500 tremolo 0.075 60

mix e_all.sox e_drone.sox:0.176 e_pads.sox:0.72 e_bells.sox:2.14 e_air.sox:0.58
rotate e_all.sox e_loop.sox
ogg e_loop.sox endsong.ogg 3 -10

ls -l "$out"

#!/usr/bin/env bash
# Writes the tiny sound fixtures of the resource manager's tests into
# tests/fixtures. Needs sox with Ogg Vorbis support (libsox-fmt-base).
# The results are committed; rerun only to change them.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures"

# 0.2 s of a 440 Hz tone, mono, 8 kHz: 16-bit PCM WAV, which SFML reads.
sox -n -r 8000 -c 1 -b 16 -e signed-integer "$out/sound-tone.wav" synth 0.2 sine 440 vol 0.5
# The same tone as Ogg Vorbis.
sox -n -r 8000 -c 1 "$out/sound-tone.ogg" synth 0.2 sine 440 vol 0.5
# 32-bit float samples: a real WAV file that SFML's reader refuses.
sox -n -r 8000 -c 1 -b 32 -e floating-point "$out/sound-float.wav" synth 0.05 sine 440 vol 0.5
# Not audio at all, whatever the name says.
printf 'this is a text file, not a sound\n' > "$out/sound-not-audio.wav"

ls -l "$out"/sound-*

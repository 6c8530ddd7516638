#!/usr/bin/env bash
# Remakes sounds/bite.wav, the short rising blip played when the snake eats.
set -euo pipefail
cd "$(dirname "$0")/.."
sox -n -r 22050 -b 16 -c 1 sounds/bite.wav synth 0.12 square 440-880 vol 0.4 fade 0 0.12 0.04

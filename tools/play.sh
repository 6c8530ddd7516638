#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the repo root.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target ghost-of-tolvak
exec ./build/ghost-of-tolvak

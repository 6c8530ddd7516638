#!/usr/bin/env bash
# Builds the engine's API reference from the comments in quorvane/*.h into
# build-docs/ (or the folder given) and fails on any Doxygen warning, so a
# public name added without a comment breaks the build.
# Usage: tools/api-docs.sh [output-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v doxygen >/dev/null || bash tools/install-deps.sh
out=$(realpath -m "${1:-build-docs}")
mkdir -p "$out"
log="$out/doxygen-warnings.log"
# The Doxyfile stays free of machine paths: the folder is appended here.
if ! { cat docs/Doxyfile; echo "OUTPUT_DIRECTORY = $out"; } | doxygen - 2>"$log"; then
  cat "$log" >&2
  echo "api-docs: Doxygen failed ($log)" >&2
  exit 1
fi
if [ -s "$log" ]; then
  cat "$log" >&2
  echo "api-docs: Doxygen warned ($log)" >&2
  exit 1
fi
echo "API reference: $out/html/index.html"

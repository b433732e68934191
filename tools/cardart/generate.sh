#!/bin/sh
# Rebuilds the generator outside the repo and regenerates resources/ artwork.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${CARDART_BUILD_DIR:-${TMPDIR:-/tmp}/orvane-cardart-build}

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 2 >/dev/null
QT_QPA_PLATFORM=offscreen "$build/gen-cardart" "$repo/resources"

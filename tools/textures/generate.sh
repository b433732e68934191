#!/bin/sh
# Rebuilds the generator outside the repo and regenerates resources/textures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${TEXTURES_BUILD_DIR:-${TMPDIR:-/tmp}/orvane-textures-build}

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel >/dev/null
mkdir -p "$repo/resources/textures"
QT_QPA_PLATFORM=offscreen "$build/gen-textures" "$repo/resources/textures"

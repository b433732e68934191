#!/usr/bin/env bash
# Sets up, builds and runs every test: unit and widget tests on Qt's offscreen
# platform, end-to-end tests on a private headless desktop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "${BUILD_DIR:-$root/build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300

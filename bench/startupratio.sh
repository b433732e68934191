#!/usr/bin/env bash
# Start-up against a bare Qt Widgets window with the shared ratio tool, which
# alternates the two and times each from its start to "listed by the window
# manager". Splash and tip off; medians of PAIRS (default 41) alternating runs.
#   bench/startupratio.sh BUILD_DIR [PAIRS]
source "$(dirname "$0")/desktop.sh" "$1" "${2:-41}"
tool=${STARTUP_RATIO_TOOL:-$root/../shared/tools/startup-ratio.sh}
[ -x "$tool" ] || { echo "no ratio tool at $tool (set STARTUP_RATIO_TOOL)" >&2; exit 2; }
printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n' >"$settings"
"$tool" -n "$runs" "Orvane Tallyboard v2.02.01" "$build/orvane-tallyboard" -- "Bare Window" "$build/bench/bare-window"

#!/usr/bin/env bash
# Start-up to the main window mapped on a headless desktop, against a bare Qt
# Widgets program started the same way. Medians of N runs (default 15).
#   bench/startup.sh BUILD_DIR [N]
source "$(dirname "$0")/desktop.sh"

measure() { # measure TITLE COMMAND...: milliseconds until a window of that title is mapped
    local title=$1; shift
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    local pid=$!
    # xdotool's own --sync polls only twice a second.
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do sleep 0.005; done
    end=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }

printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n' >"$settings"
ours=$(for _ in $(seq "$runs"); do measure "Orvane Tallyboard v2.02.01" "$build/orvane-tallyboard"; done | median)
bare=$(for _ in $(seq "$runs"); do measure "Bare Window" "$build/bench/bare-window"; done | median)
echo "start-up to mapped window: orvane-tallyboard ${ours} ms, bare Qt window ${bare} ms (ratio $(awk -v a="$ours" -v b="$bare" 'BEGIN{printf "%.2f", a/b}'))"

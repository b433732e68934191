#!/usr/bin/env bash
# Start-up against a bare Qt Widgets window: each run is timed from the start of
# the process until the window manager lists its window (bench/mapwait), the
# programs taking turns round by round. Splash and tip off. Prints the medians of
# PAIRS rounds (default 41) and each program's ratio to the bare window.
#   bench/startupratio.sh BUILD_DIR [PAIRS] [OTHER_PROGRAM...]
# Another build of the program given as OTHER_PROGRAM takes its turn in each round
# too, so that a change is measured against its absence in the same run.
source "$(dirname "$0")/desktop.sh" "$1" "${2:-41}"
shift $(($# < 2 ? $# : 2))
printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n' >"$settings"
programs=("$build/orvane-tallyboard" "$@" "$build/bench/bare-window")
titles=()
for p in "${programs[@]}"; do
    [ "$p" = "$build/bench/bare-window" ] && titles+=("Bare Window") || titles+=("$caption")
done
declare -A times
for _ in $(seq "$runs"); do
    for i in "${!programs[@]}"; do
        times[$i]+="$("$build/bench/mapwait" "${titles[$i]}" "${programs[$i]}") "
    done
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
last=$((${#programs[@]} - 1))
bare=$(median <<<"${times[$last]}")
for i in "${!programs[@]}"; do
    m=$(median <<<"${times[$i]}")
    awk -v p="${programs[$i]}" -v m="$m" -v b="$bare" -v n="$runs" \
        'BEGIN {printf "%-50s %7.1f ms  ratio %.2f  (median of %d alternating runs)\n", p, m, m / b, n}'
done

#!/usr/bin/env bash
# A later start's round trip: with the strip running, `orvane-tallyboard --undo`
# is timed from its start until it has ended with 0 (its command handed over and
# carried out), against a bare start: the bare Qt Widgets window timed from its
# start until the window manager lists it (bench/mapwait), as bench/startupratio.sh
# times the program's own start. The two take turns round by round; prints the
# medians of ROUNDS rounds (default 41) and the later start's ratio to the bare window.
#   bench/secondstart.sh BUILD_DIR [ROUNDS]
source "$(dirname "$0")/desktop.sh" "$1" "${2:-41}"
printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n[Sounds]\nSoundOnOff=0\n' >"$settings"
program=$build/orvane-tallyboard

# The strip that the later starts reach, listed by the window manager before the first round.
"$program" >"$desk/first.log" 2>&1 &
first=$!
trap 'kill "$first" 2>/dev/null; wait "$first" 2>/dev/null; "$root/scripts/desktop.sh" stop "$desk"; rm -rf "$desk"' EXIT
for _ in $(seq 400); do
    xdotool search --onlyvisible --name "^$caption\$" >/dev/null 2>&1 && break
    sleep 0.05
done
xdotool search --onlyvisible --name "^$caption\$" >/dev/null 2>&1 || { echo "no strip to hand over to" >&2; exit 1; }

later_start() { # milliseconds from the start of a later start to its end with 0
    local t0 t1
    t0=$EPOCHREALTIME
    "$program" --undo || { echo "the later start failed" >&2; exit 1; }
    t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f\n", (b - a) * 1000}'
}
declare -A times
for _ in $(seq "$runs"); do
    times[later]+="$(later_start) "
    times[bare]+="$("$build/bench/mapwait" "Bare Window" "$build/bench/bare-window") "
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
bare=$(median <<<"${times[bare]}")
for what in later bare; do
    case $what in
    later) label="later start --undo, start to exit 0" ;;
    bare) label="bare Qt window, start to listed" ;;
    esac
    m=$(median <<<"${times[$what]}")
    awk -v p="$label" -v m="$m" -v b="$bare" -v n="$runs" \
        'BEGIN {printf "%-40s %7.1f ms  ratio %.2f  (median of %d alternating runs)\n", p, m, m / b, n}'
done

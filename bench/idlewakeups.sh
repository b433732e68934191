#!/usr/bin/env bash
# Wake-ups of the program sitting idle on a headless desktop: the voluntary
# context switches of each of its threads over SECONDS (default 10), counted
# once start-up is over (splash and tip off), beside the same count for a bare
# Qt Widgets window. An idle program should not wake up at all. Also prints the
# peak memory (VmHWM) of each at the end.
#   bench/idlewakeups.sh BUILD_DIR [SECONDS]
seconds=${2:-10}
source "$(dirname "$0")/desktop.sh" "$1"

switches() { # switches PID: "thread-name count" per thread
    local status
    for status in /proc/"$1"/task/*/status; do
        awk '/^Name:/{name=$2} /^voluntary_ctxt_switches:/{print name, $2}' "$status" 2>/dev/null
    done
}

measure() { # measure TITLE COMMAND...: wake-ups per thread over the idle period
    local title=$1; shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do sleep 0.05; done
    # The start-up's own one-shot work (frame settling, task-bar hints) is over well within this.
    sleep 3
    local before after
    before=$(switches "$pid")
    sleep "$seconds"
    after=$(switches "$pid")
    local peak
    peak=$(awk '/^VmHWM:/{print $2}' /proc/"$pid"/status)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    # Threads are matched by name and order; a thread that came or went meanwhile shows as such.
    paste <(echo "$before") <(echo "$after") |
        awk -v who="$title" '{d = $4 - $2; total += d; printf "  %-28s %-18s %d\n", who, $1, d}
                             END {printf "  %-28s %-18s %d\n", who, "(all threads)", total}'
    echo "  $title: peak memory ${peak} kB"
}

printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n' >"$settings"
echo "voluntary context switches in ${seconds} s of idling:"
measure "$caption" "$build/orvane-tallyboard"
measure "Bare Window" "$build/bench/bare-window"

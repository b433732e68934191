#!/usr/bin/env bash
# The table watcher beside the test table (tests/table), on a private desktop:
#   - a card coming to rest to its entry on the strip, over two hands with nothing
#     taught (the cards named from their corners; one the strip cannot name is
#     typed, counted and left out), against the same entry typed through the
#     command line (--mark, twice, so the hand stays as it was), alternating;
#   - wake-ups over SECONDS of a still table being watched;
#   - reads of the trick area while a clock ticks beside it (none expected);
#   - the learned faces' size on disk.
#   bench/watch.sh BUILD_DIR [SECONDS]   (WATCH_BENCH_WAKEUPS_ONLY=1: the still table alone)
source "$(dirname "$0")/desktop.sh" "$1"
seconds=${2:-10}
program=$build/orvane-tallyboard
table_program=$build/tests/table/orvane-test-table
[ -x "$table_program" ] || { echo "the test table is not built (BUILD_TESTING)"; exit 1; }

# The hand of tests/e2e/watch.sh.
plays="2C 3C 4C AC KC 5C 6C 7C 2S AS 3S 4S 2D 3D KD 4D 5D 6D 7D AD AH 2H 3H 4H KH 5H 6H QS QH 8C 10C KS"
plays+=" JH 9C JC QC 10H 8D 10D QD 9H 9D JD 9S 8H 5S 7S 10S 7H 6S 8S JS"
now() { echo "${EPOCHREALTIME/./}"; } # microseconds
# The voluntary context switches of all a process's threads: its wake-ups.
switches() { awk '/^voluntary_ctxt_switches:/{s += $2} END {print s}' /proc/"$1"/task/*/status 2>/dev/null; }

pids=()
trap 'kill "${pids[@]}" 2>/dev/null; "$root/scripts/desktop.sh" stop "$desk"; rm -rf "$desk"' EXIT

# stamped FILE COMMAND...: the command's output lines, each with the microsecond it was read.
stamped() {
    local file=$1
    shift
    "$@" 2>&1 | while IFS= read -r line; do echo "$(now) $line"; done >"$file" &
    pids+=($!)
}
wait_for() { # wait_for FILE PATTERN [COUNT]
    local n=${3:-1}
    for _ in $(seq 2000); do
        [ "$(grep -ac -- "$2" "$1" || true)" -ge "$n" ] && return 0
        sleep 0.01
    done
    echo "timed out waiting for '$2' in $1:" >&2
    tail -n5 "$1" >&2
    exit 1
}

start_table() { # start_table [TABLE OPTIONS]
    rm -f "$desk/table.in"
    mkfifo "$desk/table.in"
    exec 4<>"$desk/table.in"
    stamped "$desk/table.out" "$table_program" --deck /usr/share/carddecks/svg-standard/standard.svgz \
        --game hearts --leader W --plays "$plays" --slide-ms 150 --gather-ms 400 --size 820x600 "$@" <&4
    wait_for "$desk/table.out" ' ready '
}
start_strip() { # the strip, offered the table again at its start, and answering Yes
    read -r _ _ x y w h < <(grep -a ' ready ' "$desk/table.out")
    printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n[Sounds]\nSoundOnOff=0\n[Extras]\nGame=Hearts\n' >"$settings"
    printf '[Watch]\nWindowClass=orvane-test-table\nLeft=%d\nTop=%d\nWidth=%d\nHeight=%d\n' \
        $((x - 10)) $((y - 10)) $((w + 20)) $((h + 20)) >>"$settings"
    QT_LOGGING_RULES="orvane.watch.debug=true" stamped "$desk/strip.log" "$program"
    local question
    for _ in $(seq 400); do
        question=$(xdotool search --onlyvisible --name '^Watch Table$' 2>/dev/null | head -n1) && [ -n "$question" ] && break
        sleep 0.05
    done
    xdotool windowactivate --sync "$question" 2>/dev/null
    xdotool key --window "$question" Return
    # Watching: its first look at the table is logged once something changes there.
    for _ in $(seq 400); do xdotool search --onlyvisible --name '^Watch Table$' >/dev/null 2>&1 || break; sleep 0.05; done
}
card() { # card N: the table plays its card N (once the trick before is gathered and seen so)
    if (($1 % 4 == 1)); then
        wait_for "$desk/table.out" ' gathered ' $((($1 - 1) / 4))
        sleep 0.3
    fi
    echo next >&4
    wait_for "$desk/table.out" ' rest ' "$1"
}

if [ -z "${WATCH_BENCH_WAKEUPS_ONLY:-}" ]; then
start_table
start_strip
sleep 1
# Two hands: each card's rest to its entry (the watcher's reading of it, which
# enters it at once), and a typed entry's round trip between cards.
: >"$desk/latency"
rests() { grep -a 'At rest:' "$desk/strip.log" | grep -vc 'no play$' || true; }
n=0
typed=0
for hand in 1 2; do
    if [ "$hand" = 2 ]; then
        wait_for "$desk/table.out" ' gathered 13'
        "$program" --new-hand
        echo again >&4
    fi
    for code in $plays; do
        seen=$(rests)
        card $((n += 1))
        rest=$(grep -a ' rest ' "$desk/table.out" | tail -n1 | cut -d' ' -f1)
        for _ in $(seq 2000); do [ "$(rests)" -gt "$seen" ] && break; sleep 0.01; done
        line=$(grep -a 'At rest:' "$desk/strip.log" | grep -v 'no play$' | sed -n "$((seen + 1))p")
        if [[ $line == *'"unknown"'* ]]; then
            "$program" --play "$code"
            typed=$((typed + 1))
            continue
        fi
        entry=${line%% *}
        t0=$(now)
        "$program" --mark AD
        "$program" --mark AD
        t1=$(now)
        echo "$(((entry - rest) / 1000)) $(((t1 - t0) / 2000))" >>"$desk/latency"
    done
done
echo "  cards the strip could not name (typed): $typed of 104"
sort -n -k1 "$desk/latency" | awk '{a[NR] = $1} END {printf "  a card at rest to its entry:    median %d ms (of %d)\n", a[int((NR + 1) / 2)], NR}'
sort -n -k2 "$desk/latency" | awk '{a[NR] = $2} END {printf "  a typed entry (--mark) itself: median %d ms (reference)\n", a[int((NR + 1) / 2)]}'

# The learned faces on disk: only those of cards typed.
faces=$HOME/.local/share/Orvane/faces/orvane-test-table
echo "  learned faces: $(find "$faces" -name '*.png' 2>/dev/null | wc -l) files, $(du -sb "$faces" 2>/dev/null | cut -f1) bytes"

# Reads while only the clock beside the trick area ticks.
strip_pid=$(pgrep -f "^$program\$" | head -n1)
reads=$(grep -c 'The trick area read' "$desk/strip.log" || true)
before=$(switches "$strip_pid")
sleep "$seconds"
echo "  over ${seconds} s of a ticking clock beside the area: $(($(grep -c 'The trick area read' "$desk/strip.log" || true) - reads)) reads, $(($(switches "$strip_pid") - before)) wake-ups"
"$program" --new-hand
kill "$strip_pid" "${pids[@]}" 2>/dev/null || true
wait 2>/dev/null || true
pids=()
fi

# Wake-ups over a still table (its clock stopped) being watched; bench/idlewakeups.sh
# gives the strip's own when nobody watches.
start_table --still-clock
start_strip
sleep 3
strip_pid=$(pgrep -f "^$program\$" | head -n1)
before=$(switches "$strip_pid")
sleep "$seconds"
echo "  wake-ups over ${seconds} s of a still table being watched: $(($(switches "$strip_pid") - before))"

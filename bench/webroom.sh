#!/usr/bin/env bash
# The table watcher beside the web room (tests/webroom) in chromium, on a
# private desktop: two cards lie still in the trick area while the page's turn
# ring spins and its clock ticks beside it, all the time. Over SECONDS each, in
# turns, ROUNDS times: the strip watching the room, and the same strip not
# watching (it declines the offer to watch the room again: the reference). For
# each: the strip's CPU (% of one core, /proc/PID/stat), its wake-ups a second
# (the voluntary context switches of all its threads) and its reads of the area
# (the watcher's debug lines).
#   bench/webroom.sh BUILD_DIR [SECONDS] [ROUNDS]     (defaults: 20 s, 3 rounds)
source "$(dirname "$0")/desktop.sh" "$1"
seconds=${2:-20}
rounds=${3:-3}
program=$build/orvane-tallyboard
room_dir=$root/tests/webroom
command -v chromium >/dev/null || { echo "chromium is not installed (scripts/setup.sh)"; exit 1; }

pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; "$root/scripts/desktop.sh" stop "$desk"; rm -rf "$desk"' EXIT
wait_for() { # wait_for FILE PATTERN [COUNT]
    local n=${3:-1}
    for _ in $(seq 2000); do
        [ "$(grep -ac -- "$2" "$1" 2>/dev/null || true)" -ge "$n" ] && return 0
        sleep 0.01
    done
    echo "timed out waiting for '$2' in $1" >&2
    exit 1
}
window_named() { # the id of the shown window with this title, once there
    local id
    for _ in $(seq 400); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$id" ] && echo "$id" && return 0
        sleep 0.05
    done
    echo "no window '$1'" >&2
    exit 1
}

# The room, its first two cards played and at rest.
mkfifo "$desk/room.in"
exec 4<>"$desk/room.in"
/usr/bin/python3 "$room_dir/server.py" <&4 >"$desk/room.out" 2>&1 &
pids+=($!)
wait_for "$desk/room.out" '^listening'
port=$(awk '/^listening/{print $2}' "$desk/room.out")
"$room_dir/open.sh" "http://127.0.0.1:$port/index.html?plays=2C+3C+4C+AC&leader=W" "$desk/browser" \
    --window-position=160,40 --window-size=820,600 >"$desk/browser.log" 2>&1 &
browser=$!
pids+=($browser)
wait_for "$desk/room.out" '^ready'
room=$(window_named "Orvane Web Room")
echo next >&4
echo next >&4
wait_for "$desk/room.out" '^rest' 2

# The area as the strip keeps it, relative to the window: the trick area and 10 pixels around.
read -r w h < <(xwininfo -id "$room" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
read -r _ vw vh < <(grep '^viewport' "$desk/room.out")
read -r _ x y aw ah < <(grep '^ready' "$desk/room.out")
printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n[Sounds]\nSoundOnOff=0\n[Extras]\nGame=Hearts\n' >"$settings"
printf '[Watch]\nWindowClass=Chromium\nLeft=%d\nTop=%d\nWidth=%d\nHeight=%d\n' \
    $((w - vw + x - 10)) $((h - vh + y - 10)) $((aw + 20)) $((ah + 20)) >>"$settings"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
tree_ticks() { # the CPU ticks of a process and all its descendants
    local child sum
    sum=$(cpu_ticks "$1" 2>/dev/null || echo 0)
    for child in $(pgrep -P "$1"); do sum=$((sum + $(tree_ticks "$child"))); done
    echo "$sum"
}
switches() { awk '/^voluntary_ctxt_switches:/{s += $2} END {print s}' /proc/"$1"/task/*/status 2>/dev/null; }
reads() { grep -c 'Changed\|Seen' "$1" || true; }

# measure KEY: the strip started, offered the room, answering KEY (Return: watch;
# Escape: not); after 3 s of settling, "cpu% wakeups/s reads/s" over SECONDS.
measure() {
    local log=$desk/strip.$RANDOM.log strip question c0 s0 r0 b0 c1 s1 r1 b1
    QT_LOGGING_RULES="orvane.watch=true" "$program" >"$log" 2>&1 &
    strip=$!
    question=$(window_named "Watch Table")
    xdotool windowactivate --sync "$question" 2>/dev/null
    xdotool key "$1"
    for _ in $(seq 400); do xdotool search --onlyvisible --name '^Watch Table$' >/dev/null 2>&1 || break; sleep 0.05; done
    sleep 3
    c0=$(cpu_ticks "$strip") s0=$(switches "$strip") r0=$(reads "$log") b0=$(tree_ticks "$browser")
    sleep "$seconds"
    c1=$(cpu_ticks "$strip") s1=$(switches "$strip") r1=$(reads "$log") b1=$(tree_ticks "$browser")
    local watching=no
    grep -q 'Watching' "$log" && watching=yes
    kill "$strip"
    wait "$strip" 2>/dev/null || true
    [ "$watching" = "$([ "$1" = Return ] && echo yes || echo no)" ] ||
        { echo "the strip's watching was not as asked ($1): $(tail -n3 "$log")" >&2; exit 1; }
    awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v r=$((r1 - r0)) -v b=$((b1 - b0)) -v t="$ticks" -v secs="$seconds" \
        'BEGIN {printf "%.2f %.1f %.1f %.1f\n", 100 * c / t / secs, s / secs, r / secs, 100 * b / t / secs}'
}

echo "the strip beside the web room (a spinning ring and a ticking clock beside two still cards), ${seconds} s each;"
echo "CPU in % of one core, wake-ups and reads of the trick area a second; the browser's CPU (all its processes) beside:"
printf "  %-6s %-30s %-30s\n" round "watching: cpu wake reads browser" "not watching (reference)"
: >"$desk/figures"
for round in $(seq "$rounds"); do
    watched=$(measure Return)
    reference=$(measure Escape)
    printf '  %-6s %-30s %-30s\n' "$round" "$watched" "$reference"
    echo "$watched $reference" >>"$desk/figures"
done
# Medians of each column, and the ratios of their sums (a reference of 0 gives no ratio).
awk 'function median(i,    a, b, n, t, col) {
        for (a = 1; a <= NR; a++) col[a] = v[i, a]
        for (a = 2; a <= NR; a++) for (b = a; b > 1 && col[b - 1] > col[b]; b--) { t = col[b]; col[b] = col[b - 1]; col[b - 1] = t }
        return col[int((NR + 1) / 2)]
    }
    {for (i = 1; i <= NF; i++) {v[i, NR] = $i; sum[i] += $i}} END {
    for (i = 1; i <= 8; i++) med[i] = median(i)
    printf "  median CPU: %.2f %% watching, %.2f %% not (browser %.1f %%, %.1f %%)\n", med[1], med[5], med[4], med[8]
    printf "  median wake-ups: %.1f a second watching, %.1f not; reads: %.1f a second watching\n", med[2], med[6], med[3]
    ratio = "n/a (the reference is 0)"
    printf "  ratios watching / not, over all rounds: CPU %s, wake-ups %s\n",
        sum[5] ? sprintf("%.1fx", sum[1] / sum[5]) : ratio, sum[6] ? sprintf("%.1fx", sum[2] / sum[6]) : ratio
}' "$desk/figures"

#!/usr/bin/env bash
# The strip watches a web card room of our own (tests/webroom) in a real
# browser, Debian's chromium, on the headless desktop: a hand of Hearts with a
# third-party SVG deck, cards sliding in and fading out, a turn ring spinning
# and a clock ticking beside the trick area all the time. Game > Watch Table…
# is chosen with the mouse over the page's trick area; two hands are followed
# with nothing taught (the room's deck is none the corner reader was trained on),
# a card the strip cannot name typed as a player would, and counted. Every trick's
# cards and winner are read through the screen reader.
command -v chromium >/dev/null || { echo "no chromium: skipped"; exit 77; }
source "$(dirname "$0")/lib.sh"
# The watcher's log says when it first looked at the room (table_looked).
export QT_LOGGING_RULES="orvane.watch.debug=true"

room_dir=$root/tests/webroom

# The hand of games.sh and watch.sh: West leads the two of clubs; North shoots the moon.
tricks=("South 2c 3c 4c ac" "South kc 5c 6c 7c" "West 2s as 3s 4s" "East 2d 3d kd 4d" "North 5d 6d 7d ad"
    "North ah 2h 3h 4h" "North kh 5h 6h qs" "North qh 8c 10c ks" "North jh 9c jc qc" "North 10h 8d 10d qd"
    "North 9h 9d jd 9s" "North 8h 5s 7s 10s" "North 7h 6s 8s js")
seats=(North East South West)
plays=$(for t in "${tricks[@]}"; do echo "${t#* }"; done | tr '\n' ' ')

server_pid=
browser_pid=
# stop PID: ends a process this test started and waits until it is gone.
stop() {
    kill "$1" 2>/dev/null || return 0
    gone() { ! kill -0 "$1" 2>/dev/null; }
    poll gone "$1" || kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
trap '[ -n "$browser_pid" ] && stop "$browser_pid"; [ -n "$server_pid" ] && stop "$server_pid"; cleanup' EXIT

# start_room: the room's server, taking commands from a pipe kept open here, and
# the page in the browser; once the page has said where its trick area is.
start_room() {
    mkfifo "$desk/room.in"
    exec 4<>"$desk/room.in"
    /usr/bin/python3 "$room_dir/server.py" <&4 >"$desk/room.out" 2>"$desk/server.err" &
    server_pid=$!
    until_true "the room's server" grep -q '^listening' "$desk/room.out"
    local port
    port=$(awk '/^listening/{print $2}' "$desk/room.out")
    "$room_dir/open.sh" "http://127.0.0.1:$port/index.html?plays=${plays// /+}&leader=W&slide=150&gather=400" \
        "$desk/browser" --window-position=160,40 --window-size=820,600 >"$desk/browser.log" 2>&1 &
    browser_pid=$!
    # A browser's first start on a loaded machine takes longer than the strip's.
    deadline_polls=1200 until_true "the room's page" grep -q '^ready' "$desk/room.out"
    room=$(wait_window "Orvane Web Room")
}
events() { grep -c "^$1" "$desk/room.out" || true; }
# next_card: the room plays its next card; once it has come to rest, its code.
next_card() {
    local before
    before=$(events rest)
    echo next >&4
    rested() { [ "$(events rest)" -gt "$before" ]; }
    poll rested || fail "the room played no card"
    # In lower case, as games.sh writes them; the room's T is 10.
    grep '^rest' "$desk/room.out" | tail -n1 | cut -d' ' -f2 | tr 'A-Z' 'a-z' | sed 's/^t/10/'
}
# The trick area on the screen: the window's client origin, the page's place in
# it (the page fills the window's foot: whatever the browser shows is above it),
# plus the page's ready line.
trick_area() { # "x y w h"
    local x y w h vw vh
    read -r x y w h < <(xwininfo -id "$room" |
        awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
    read -r vw vh < <(grep '^viewport' "$desk/room.out" | tail -n1 | cut -d' ' -f2-)
    grep '^ready\|^area' "$desk/room.out" | tail -n1 |
        awk -v x=$((x + w - vw)) -v y=$((y + h - vh)) '{print x + $2, y + $3, $4, $5}'
}

# trick_read N: once the room has gathered trick N, the panel tells it whole with its winner.
trick_read() {
    local t=(${tricks[$1]}) winner text="" i
    gathered() { [ "$(events gathered)" -gt "$1" ]; }
    poll gathered "$1" || fail "the room did not gather trick $(($1 + 1))"
    winner=${t[0]}
    for i in 0 1 2 3; do text+="${seats[(leader + i) % 4]} $(card_name "${t[i + 1]}"), "; done
    said "Last trick: ${text%, }, won by $winner"
    for i in "${!seats[@]}"; do [ "${seats[i]}" = "$winner" ] && leader=$i; done
    return 0
}

watched() { # watched KNOWN: the panel's watching line, in words
    said "Watching the table of Chromium: $1 of 52 cards known"
}

first_run_quiet "[Sounds]
SoundOnOff=0
[Extras]
Game=Hearts
"
start_room
start_program
win=$(wait_window "$caption")
shot webroom-start

# Game > Watch Table…: the room's window clicked, the trick area dragged over it.
xdotool windowactivate "$win"
after_popups_change xdotool key F10
menu_keys g w
wait_window "Watch Table" >/dev/null
read -r x y w h < <(trick_area)
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
xdotool mousemove $((x - 10)) $((y - 10)) mousedown 1 mousemove $((x + w / 2)) $((y + h / 2)) \
    mousemove $((x + w + 10)) $((y + h + 10)) mouseup 1
watched 0
table_looked

# Each card entered by the strip once it rests, or typed where the strip could not
# name it; the trick read then names every card, its seat and the winner.
followed_card() {
    local before code
    before=$(rests_seen)
    code=$(next_card)
    follow_card "$code" "$before"
}
follow_hand() {
    local n i
    leader=3
    for n in "${!tricks[@]}"; do
        for i in 1 2 3 4; do
            followed_card
            [ "$n$i" != 03 ] || shot webroom-trick
        done
        trick_read "$n"
    done
    said "North: 9 tricks, 26 points"
    said "South: 2 tricks, 0 points"
    said "Hand over"
}

# The first hand: nothing taught; the cards named from their corners, the rest
# typed (and their faces learned, which name them in the next hand).
follow_hand
named_itself 52
eventually "the room ended the hand" 1 events done

# The second hand, the same again.
"$program" --new-hand
said "To play: West"
echo again >&4
follow_hand
named_itself 52 39
shot webroom-followed
eventually "the room ended the hand again" 2 events done
wmctrl -i -c "$win"
wait_exit "the strip, closed after watching the room,"
passed

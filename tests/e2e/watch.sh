#!/usr/bin/env bash
# The strip watches a card table: our test table (tests/table), showing a
# third-party SVG deck, plays a hand of Hearts beside it.
#
#   watch.sh PROGRAM unseen   a deck the corner reader was never trained on, nothing
#                             taught: the table chosen through Game > Watch Table…,
#                             the first hand followed from its first card; the
#                             second, with the strip over part of the table and a
#                             window over the game, followed too; a card the strip
#                             cannot name is typed, as a player would, and counted
#   watch.sh PROGRAM window   another deck; the next start offers the table again;
#                             the table moved, resized and closed mid-hand
#
# Every trick's winner and the tricks taken are read through the screen reader.
source "$(dirname "$0")/lib.sh"
# The watcher's log says when it first looked at the table (table_looked).
export QT_LOGGING_RULES="orvane.watch.debug=true"
part=${2:?usage: watch.sh PROGRAM unseen|window}

table_program=$(dirname "$program")/tests/table/orvane-test-table
[ -x "$table_program" ] || { echo "no test table built: skipped"; exit 77; }

# The hand of games.sh: West leads the two of clubs; North shoots the moon.
tricks=("South 2c 3c 4c ac" "South kc 5c 6c 7c" "West 2s as 3s 4s" "East 2d 3d kd 4d" "North 5d 6d 7d ad"
    "North ah 2h 3h 4h" "North kh 5h 6h qs" "North qh 8c 10c ks" "North jh 9c jc qc" "North 10h 8d 10d qd"
    "North 9h 9d jd 9s" "North 8h 5s 7s 10s" "North 7h 6s 8s js")
seats=(North East South West)
plays=$(for t in "${tricks[@]}"; do echo "${t#* }"; done | tr '\n' ' ')

table_pid=
trap '[ -n "$table_pid" ] && kill "$table_pid" 2>/dev/null; cleanup' EXIT

# start_table DECK: the table, taking its commands from a pipe kept open here.
start_table() {
    rm -f "$desk/table.in"
    mkfifo "$desk/table.in"
    exec 4<>"$desk/table.in"
    "$table_program" --deck "$1" --game hearts --leader W --plays "$plays" --slide-ms 150 --gather-ms 400 \
        --size 820x600 <&4 >"$desk/table.out" 2>"$desk/table.err" &
    table_pid=$!
    until_true "the table to be shown" grep -q '^ready' "$desk/table.out"
    table=$(wait_window "Orvane Test Table")
}
events() { grep -c "^$1" "$desk/table.out" || true; }
# next_card: the table plays its next card; once it has come to rest, its code.
next_card() {
    local before
    before=$(events rest)
    echo next >&4
    rested() { [ "$(events rest)" -gt "$before" ]; }
    poll rested || fail "the table played no card"
    # In lower case, as games.sh writes them; the table's T is 10.
    grep '^rest' "$desk/table.out" | tail -n1 | cut -d' ' -f2 | tr 'A-Z' 'a-z' | sed 's/^t/10/'
}
# The trick area on the screen: the table's client origin plus its ready line.
trick_area() { # "x y w h"
    local x y
    read -r x y < <(xwininfo -id "$table" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
    grep '^ready\|^area' "$desk/table.out" | tail -n1 | awk -v x="$x" -v y="$y" '{print x + $2, y + $3, $4, $5}'
}

# trick_read N: once the table has gathered trick N, the panel tells it whole with
# its winner. (Read after the table is still: the screen reader's polling would
# otherwise slow the table's animation on a loaded machine.)
trick_read() {
    local t=(${tricks[$1]}) winner text="" i
    gathered() { [ "$(events gathered)" -gt "$1" ]; }
    poll gathered "$1" || fail "the table did not gather trick $(($1 + 1))"
    winner=${t[0]}
    for i in 0 1 2 3; do text+="${seats[(leader + i) % 4]} $(card_name "${t[i + 1]}"), "; done
    said "Last trick: ${text%, }, won by $winner"
    for i in "${!seats[@]}"; do [ "${seats[i]}" = "$winner" ] && leader=$i; done
    return 0
}

# play_hand: the table plays the whole hand, the strip following it; a card it
# cannot name is typed (follow_card).
play_hand() {
    local n code i before
    leader=3
    for n in "${!tricks[@]}"; do
        for i in 1 2 3 4; do
            before=$(rests_seen)
            code=$(next_card)
            follow_card "$code" "$before"
        done
        trick_read "$n"
    done
    said "North: 9 tricks, 26 points"
    said "South: 2 tricks, 0 points"
    said "Hand over"
}

start_strip() {
    start_program
    win=$(wait_window "$caption")
}

watched() { # watched KNOWN: the panel's watching line, in words
    said "Watching the table of orvane-test-table: $1 of 52 cards known"
}
unseen() {
    first_run_quiet "[Sounds]
SoundOnOff=0
[Extras]
Game=Hearts
"
    start_table /usr/share/carddecks/svg-standard/standard.svgz
    start_strip
    vision_loaded() { grep -c libopencv "/proc/$app_pid/maps" || true; }
    check "no vision library while nobody watches" "$(vision_loaded)" 0
    # Game > Watch Table…: the game's window clicked, the trick area dragged over it.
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
    [ "$(vision_loaded)" -gt 0 ] || fail "the vision library is not loaded while watching"

    # The first hand: nothing taught; the cards named from their corners, the
    # rest typed (and their faces learned, which name them in the next hand).
    play_hand
    named_itself 52
    faces=$HOME/.local/share/Orvane/faces/orvane-test-table
    check "a face learned for each card typed, at most" "$(($(find "$faces" -type f -name '*.png' 2>/dev/null | wc -l) <= 52))" 1
    shot watch-unseen

    # The second hand: nothing typed. The strip lies over part of the table and
    # a terminal over the game's trick area: the game's own pixels are read.
    "$program" --new-hand
    said "To play: West"
    read -r x y w h < <(trick_area)
    move_window "$win" $((x + w - 40)) $((y - 60))
    # The terminal redraws itself all the while (watch's own refresh), over the trick area.
    xterm -geometry 30x6+$((x + 10))+$((y + h / 3)) -e watch -t -n 0.2 date &
    xterm_pid=$!
    until_true "the terminal over the table" xdotool search --sync --onlyvisible --pid "$xterm_pid"
    echo again >&4
    play_hand
    named_itself 52 39
    kill "$xterm_pid"
    shot watch-followed
    eventually "the table ended the hand" 2 events done
    wmctrl -i -c "$win"
    wait_exit "the strip, closed after watching,"
    check "the watched program kept for the next start" "$(ini_value Watch WindowClass)" orvane-test-table
    passed
}

window() {
    first_run_quiet "[Sounds]
SoundOnOff=0
[Extras]
Game=Hearts
"
    start_table /usr/share/aisleriot/cards/anglo.svgz
    read -r x y w h < <(trick_area)
    read -r cx cy < <(xwininfo -id "$table" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
    # As a session that watched this table before leaves it.
    printf '[Watch]\nWindowClass=orvane-test-table\nLeft=%d\nTop=%d\nWidth=%d\nHeight=%d\n' \
        $((x - cx - 10)) $((y - cy - 10)) $((w + 20)) $((h + 20)) >>"$settings_file"
    start_strip
    # The next start offers the table again when its window is there.
    question=$(wait_window "Watch Table")
    xdotool windowactivate --sync "$question"
    xdotool key --window "$question" Return
    watched 0
    table_looked

    # The first trick read; the table moved: the second read as before.
    leader=3
    followed() { # the table's next card, entered by the strip once it rests (or typed)
        local code before
        before=$(rests_seen)
        code=$(next_card)
        follow_card "$code" "$before"
    }
    for i in 1 2 3 4; do followed; done
    trick_read 0
    # The trick gone, the area still beside a ticking clock: not read once in three ticks.
    ticks_since() { [ "$(events tick)" -ge $(($1 + $2)) ]; }
    ticks=$(events tick)
    poll ticks_since "$ticks" 2 || fail "the table's clock did not tick"
    reads=$(grep -c "The trick area read" "$desk/app.log" || true)
    ticks=$(events tick)
    poll ticks_since "$ticks" 3 || fail "the table's clock did not tick"
    check "reads of the still trick area over three ticks of the clock beside it" \
        "$(($(grep -c "The trick area read" "$desk/app.log" || true) - reads))" 0
    move_window "$table" 200 300
    for i in 1 2 3 4; do followed; done
    trick_read 1

    # Resized: a note, then its cards are read at their new place and size.
    xdotool windowsize "$table" 900 700
    said "The table changed size: its cards are read anew once it is still."
    table_looked 2
    for i in 1 2 3 4; do followed; done
    trick_read 2

    # Closed mid-trick: watching stops with a note, and nothing entered is lost.
    before=$(rests_seen)
    code=$(next_card)
    follow_card "$code" "$before"
    kill "$table_pid"
    wait "$table_pid" || true
    table_pid=
    said "The watched window closed: watching stopped. Nothing entered is lost."
    check "no shared memory kept after the watched window" "$(grep -c SYSV "/proc/$app_pid/maps" || true)" 0
    said "Trick: West $(card_name "$code")"
    said "South: 2 tricks, 0 points"
    names=$(atspi_names)
    grep -q "^Watching the table" <<<"$names" && fail "the watching line stays after the window closed"
    shot watch-closed
    wmctrl -i -c "$win"
    wait_exit "the strip, closed after its table,"
    passed
}

case "$part" in
unseen | window) "$part" ;;
*) fail "unknown part $part" ;;
esac

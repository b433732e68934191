#!/usr/bin/env bash
# The strip follows a real card program: Debian's xskat, three seats, its own
# card art, the cards of a trick side by side in the middle of its table. A
# player at xskat's table (xskat.py) passes in the bidding and plays the card
# xskat's own hint names; a computer player declares each game. Five games of a
# fixed deal sequence, rehearsed first with nobody watching, so that xskat's own
# log says every card, seat, trick winner, game type and declarer beforehand
# (and each game's log is compared with the rehearsal's afterwards):
#
#   game 1  taught: each card typed as it lies on the table, a computer leading
#   game 2  followed, the player leading; only the two cards never yet seen on the
#           table (game 1's skat, which xskat never shows) are typed
#   game 3  followed with no entry, a computer leading the first trick
#   game 4  followed with no entry, the other computer leading
#   game 5  followed, the player leading; in the middle the user undoes the strip's
#           entry, types a different card, undoes that and types the right one
#
# In every game the game type and declarer are set on the strip only once the
# first lead lies on the table, as a player learns them from xskat; My Seat only
# in game 1, though the deal moves the player's role round the table. Every card
# and every trick's winner is read through the screen reader. The faces learned
# are compared with pictures of xskat's cards taken in the rehearsal: after the
# taught game and after the mend, each face must be its own card's.
#
#   xskat.sh PROGRAM
#
# XSKAT_SELF_CHECK=1 checks the test itself: nothing watched, every card typed, the
# same checks of every card and trick (the faces' aside).
[ -x /usr/games/xskat ] || { echo "no xskat (scripts/setup.sh installs it): skipped"; exit 77; }
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "no python3-xlib: skipped"; exit 77; }
source "$(dirname "$0")/lib.sh"
# The watcher's log says when a card came to rest in its eyes (rests_seen).
export QT_LOGGING_RULES="orvane.watch.debug=true"

# A deal sequence whose five games a computer declares and plays out, the deal going
# round from the left computer (xskat's -game: random_seed SEED 0 DEALER, its player 2):
# the right computer is Forehand in games 1 and 4, the player in 2 and 5, the left in 3.
seed=6
dealer=2
games_played=5

player_pid=
trap '[ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null; cleanup' EXIT

# The player at xskat's table, taking its commands from a pipe kept open here.
work=$desk/xskat
mkdir -p "$work"
mkfifo "$desk/player.in"
exec 5<>"$desk/player.in"
# Made here: the player's own redirection may come after the first ask reads it.
: >"$desk/player.out"
/usr/bin/python3 "$here/xskat.py" play "$work" "$seed" "$dealer" <&5 >>"$desk/player.out" 2>"$desk/player.err" &
player_pid=$!

# ask SECONDS COMMAND...: the player's answer to a command. Its own waits have
# deadlines; SECONDS bounds the whole command (a rehearsal plays whole games).
ask() {
    local seconds=$1 before end answer
    shift
    before=$(wc -l <"$desk/player.out")
    echo "$*" >&5
    end=$(($(date +%s) + seconds))
    while [ "$(wc -l <"$desk/player.out")" -le "$before" ]; do
        kill -0 "$player_pid" 2>/dev/null || fail "the xskat player ended: $(cat "$desk/player.err")"
        [ "$(date +%s)" -lt "$end" ] || fail "the xskat player did not answer '$*' within $seconds s"
        sleep 0.05
    done
    answer=$(tail -n +"$((before + 1))" "$desk/player.out")
    [[ $answer == error* ]] && fail "xskat: ${answer#error } (xskat's window: $work/failure.png)"
    echo "$answer"
}

# The rehearsal: the games played alone, each card's picture and xskat's log kept
# (XSKAT_REHEARSAL=DIR takes one kept from an earlier run, DIR holding its rehearsal.log
# and refs/, when trying the test again and again).
if [ -n "${XSKAT_REHEARSAL:-}" ]; then
    ask 120 recall "$XSKAT_REHEARSAL" "$games_played" >/dev/null
else
    ask 900 rehearse "$games_played" >/dev/null
fi
games=$work/games
echo "ok - xskat's games rehearsed: $(grep -c '^game' "$games") games"

first_run_quiet "[Sounds]
SoundOnOff=0
[Extras]
Game=Skat
"
start_program
win=$(wait_window "$caption")
read -r _ _ x y w h < <(ask 60 start)
# The strip beside xskat's window (960x600 at the screen's top left), clear of it.
move_window "$win" 1000 40

active_window() { # the active window's id in decimal, nothing while none is active
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p')
    [ -z "$id" ] || printf '%d\n' "$id"
}
# Keys reach the strip once it is active (xskat takes the focus when the player clicks it).
activate() {
    [ "$(active_window)" = "$win" ] && return
    xdotool windowactivate "$win" 2>/dev/null || xdotool windowfocus "$win"
    eventually "the strip is active" "$win" active_window >/dev/null
}
# choose MENU_KEYS... INDEX: a menu's submenu opened by access keys, its INDEX-th entry chosen.
choose() {
    local keys=("${@:1:$#-1}") index=${*: -1} i
    activate
    if [ "${keys[0]}" = F10 ]; then after_popups_change xdotool key F10; else after_popups_change xdotool key shift+F10; fi
    menu_keys "${keys[@]:1}"
    for ((i = 0; i < index; i++)); do xdotool key Down; done
    after_popups_change xdotool key Return
}
seat_index() { case $1 in Forehand) echo 0 ;; Middlehand) echo 1 ;; Rearhand) echo 2 ;; esac; }
type_index() {
    case $1 in Grand) echo 0 ;; Clubs) echo 1 ;; Spades) echo 2 ;; Hearts) echo 3 ;; Diamonds) echo 4 ;; Null) echo 5 ;; esac
}
typed() { # typed CODE PLAYS: entered once the strip has seen PLAYS cards come to rest (rests_seen)
    local code=$1 plays=$2
    seen_rest() { [ "$(rests_seen)" -ge "$plays" ]; }
    [ -n "$self_check" ] || poll seen_rest || fail "the strip did not see the $(card_name "$code") come to rest"
    enter "$code"
}
watched() { said "Watching the table of xskat: $1 of 32 cards known"; }

self_check=${XSKAT_SELF_CHECK:-}
if [ -z "$self_check" ]; then
    # Game > Watch Table…: xskat's window clicked, its trick area dragged over, its
    # start-up box still over the table.
    activate
    after_popups_change xdotool key F10
    menu_keys g w
    wait_window "Watch Table" >/dev/null
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    xdotool mousemove $((x - 10)) $((y - 10)) mousedown 1 mousemove $((x + w / 2)) $((y + h / 2)) \
        mousemove $((x + w + 10)) $((y + h + 10)) mouseup 1
    watched 0
    table_looked
fi

faces=$HOME/.local/share/Orvane/faces/xskat
# Every face learned is its own card's: compared with xskat's pictures from the rehearsal.
faces_right() {
    local report
    report=$(/usr/bin/python3 "$here/xskat.py" faces "$faces" "$work/refs") ||
        fail "$1: faces learned wrong:
$report"
    echo "ok - $1: $(grep -c '^ok' <<<"$report") faces, each its own card's"
}

seen=" " # the cards that have lain on xskat's table
# play_game G MODE: a whole game; MODE teach, follow or mend.
play_game() {
    local g=$1 mode=$2 declarer type myseat t i seat code winner text mend_trick=0 wrong="" plays
    read -r _ _ declarer type _ _ myseat < <(grep "^game $g " "$games")
    [ "$g" = 1 ] || "$program" --new-hand || fail "--new-hand"
    said "To play: Forehand"
    # My Seat is set once: in later games the first lead's place tells who sits where.
    [ "$g" != 1 ] || choose F10 g m "$(seat_index "$myseat")"
    # Counted from before the deal: a computer's first lead may lie on the table as
    # the deal's answer comes, and its next card follow before the last is typed.
    plays=$(rests_seen)
    ask 120 deal >/dev/null

    if [ "$mode" = mend ]; then
        # The mend comes in the middle, in a trick whose leader the player follows:
        # xskat then waits for the player while the user mends.
        read -r mend_trick < <(awk -v g="$g" -v me="$myseat" '
            BEGIN { split("Forehand Middlehand Rearhand", s); for (i = 1; i <= 3; i++) next_of[s[i]] = s[i % 3 + 1] }
            $1 == "trick" && $2 == g && $3 >= 4 && next_of[$4] == me { print $3; exit }' "$games")
        [ -n "$mend_trick" ] || fail "game $g: no trick to mend in"
        # A different card: one learned before and still to come in this game.
        wrong=$(awk -v g="$g" -v t="$mend_trick" '$1 == "trick" && $2 == g && $3 > t { print $5; print $7; print $9 }' "$games" |
            while read -r c; do [[ $seen == *" $c "* ]] && echo "$c" && break; done)
        [ -n "$wrong" ] || fail "game $g: no learned card to mend with"
    fi

    for t in $(seq 1 10); do
        read -r _ _ _ s1 c1 s2 c2 s3 c3 winner < <(grep "^trick $g $t " "$games")
        local seats_=("$s1" "$s2" "$s3") codes=("$c1" "$c2" "$c3")
        text=""
        for i in 0 1 2; do
            plays=$((plays + 1))
            read -r _ _ _ _ seat code < <(ask 60 next)
            check "game $g, trick $t, card $((i + 1)): xskat's" "$seat $code" "${seats_[i]} ${codes[i]}" >/dev/null
            if [ "$t" = 1 ] && [ "$i" = 0 ]; then
                # The game and declarer as xskat announces them, its first lead on the table.
                choose shift+F10 t "$(type_index "$type")"
                choose shift+F10 d "$(seat_index "$declarer")"
                said "$type, declarer $declarer"
            fi
            if [ "$mode" = teach ] || [ -n "$self_check" ]; then
                typed "$code" "$plays"
            elif [[ $seen != *" $code "* ]]; then
                # Never on the table before (a skat xskat never showed): the user's to enter.
                typed "$code" "$plays"
            fi
            seen+="$code "
            said "$(card_name "$code"), cleared"
            if [ "$t" = "$mend_trick" ] && [ "$i" = 0 ] && [ -z "$self_check" ]; then
                # Undo the strip's entry, enter a different card, then mend it: undo and the right one.
                "$program" --undo || fail "--undo"
                said "To play: $seat"
                enter "$wrong"
                said "Trick: $seat $(card_name "$wrong")"
                "$program" --undo || fail "--undo"
                said "To play: $seat"
                enter "$code"
                said "Trick: $seat $(card_name "$code")"
            fi
            text+="$seat $(card_name "$code"), "
        done
        said "Last trick: ${text%, }, won by $winner"
    done
    said "Hand over"
    shot "xskat-game$g"
    ask 60 finish >/dev/null
    echo "ok - game $g: xskat's log as rehearsed"
}

play_game 1 teach
[ -n "$self_check" ] || { watched 30 && faces_right "after the taught game"; }
play_game 2 follow
# From here on nothing is typed but the mend: every card has lain on the table.
check "cards seen on xskat's table in games 1 and 2" "$(tr ' ' '\n' <<<"$seen" | sort -u | grep -c .)" 32
play_game 3 follow
play_game 4 follow
play_game 5 mend
[ -n "$self_check" ] || faces_right "after the mend"
ask 60 quit >/dev/null
wait "$player_pid" || fail "the xskat player ended with an error"
player_pid=
wmctrl -i -c "$win"
wait_exit "the strip, closed after xskat's games,"
[ -n "$self_check" ] || check "xskat kept for the next start" "$(ini_value Watch WindowClass)" xskat
passed

#!/usr/bin/env bash
# A whole hand of a game, entered as a player follows one at the table: each
# card typed by its code as it is played, the table set up through the card
# menu, and the play panel read back through the screen reader: every trick's
# winner, the tricks by side, the voids, what is still out and the result.
#
#   games.sh PROGRAM hearts|spades|bridge|skat
#
# Each hand is a legal deal played by the rules (everyone follows suit when
# able), written down trick by trick with its winner worked out by hand.
source "$(dirname "$0")/lib.sh"
game=${2:?usage: games.sh PROGRAM hearts|spades|bridge|skat}

active_window() { # the active window's id in decimal, as xdotool gives it; nothing while none is active
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p')
    [ -z "$id" ] || printf '%d\n' "$id"
}
activate() {
    [ "$(active_window)" = "$win" ] && return
    xdotool windowactivate "$win" 2>/dev/null || xdotool windowfocus "$win"
    eventually "the strip is active" "$win" active_window >/dev/null
}
# Codes in lower case: an upper-case letter makes xdotool hold Shift, and Shift
# on a code's last key marks the card instead of playing it.
type_codes() {
    activate
    xdotool type --delay 40 "$(printf %s "$@")"
}
# said TEXT: waits until a screen reader reads TEXT, word for word, as one line.
# shellcheck disable=SC2001 # a class of characters, each escaped: beyond ${var//}

# card_menu KEY...: the card menu opened from the keyboard, then the entries' access keys.
card_menu() {
    activate
    after_popups_change xdotool key shift+F10
    menu_keys "$@"
}
# answer_dialog TITLE TEXT: types the text into the input dialog that opened, and confirms it.
answer_dialog() {
    local dialog
    dialog=$(wait_window "$1")
    eventually "the $1 dialog is active" "$dialog" active_window
    xdotool type --delay 40 "$2"
    xdotool key Return
}

# trick WINNER CODE...: the cards of a trick from its leader round the table;
# the panel then tells the whole trick and its winner, who leads the next.
# The first $already codes have been typed before.
seats=()
leader=0
already=0
trick() {
    local winner=$1 i text=""
    shift
    for i in $(seq 0 $(($# - 1))); do
        text+="${seats[(leader + i) % ${#seats[@]}]} $(card_name "${@:i+1:1}"), "
    done
    type_codes "${@:already+1}"
    already=0
    said "Last trick: ${text%, }, won by $winner"
    for i in "${!seats[@]}"; do
        if [ "${seats[i]}" = "$winner" ]; then leader=$i; fi
    done
}

# start_game GAME: a first start with the game chosen. Sounds off: the exit
# sound, still playing as the program ends, can crash it in Qt Multimedia (keys.sh).
start_game() {
    first_run_quiet "[Sounds]
SoundOnOff=0
[Extras]
Game=$1
"
    start_program
    win=$(wait_window "$caption")
}

finish() { # finish GAME: closed as a user closes it, the game kept for the next start
    # Everyone followed suit: no revoke is flagged.
    local names
    names=$(atspi_names)
    grep -qx "Hand over" <<<"$names" || fail "the panel could not be read at the end of the hand"
    check "no revoke flagged" "$(grep -c '^Possible revoke' <<<"$names" || true)" 0
    shot "games-$game"
    wmctrl -i -c "$win"
    wait_exit "the program, closed after the hand,"
    check "the game kept" "$(ini_value Extras Game)" "$1"
    [ "$1" != Bridge ] || check "View > Holders kept" "$(ini_value Extras ShowHolders)" 1
    passed
}

# Hearts, the user South: West, at the dealer's left, holds the two of clubs
# and leads it. South and East win the clubs and diamonds, North takes the
# diamond ace and then leads hearts from the top, eight times: the others
# follow with their small hearts until they show out, West throws the queen
# of spades on the king of hearts. North takes all 26 points and shoots the moon.
#   North  S 3       H A K Q J 10 9 8 7  D A 3      C 6 3
#   East   S 6 5 4   H 5 2               D K 9 8 5  C 9 8 7 4
#   South  S 8 7 2   H 6 3               D J 10 6 4 C A K J 10
#   West   S A K Q J 10 9  H 4           D Q 7 2    C Q 5 2
hearts() {
    seats=(North East South West)
    start_game Hearts
    leader=3
    said "To play: West"
    said "Points out: 26"

    type_codes 2c
    said "Trick: West Two of Clubs"
    said "To play: North"
    # The two typed again is refused: said so, and the trick and the turn stay.
    type_codes 2c
    said "Two of Clubs has already been played."
    said "Trick: West Two of Clubs"
    said "To play: North"
    # North's card taken back with Ctrl+Z: North is to play again.
    type_codes 3c
    said "To play: East"
    xdotool key ctrl+z
    said "To play: North"
    said "Three of Clubs"
    said "Trick: West Two of Clubs"
    shot games-hearts-trick

    already=1
    trick South 2c 3c 4c ac
    trick South kc 5c 6c 7c
    trick West 2s as 3s 4s
    trick East 2d 3d kd 4d
    trick North 5d 6d 7d ad
    trick North ah 2h 3h 4h
    trick North kh 5h 6h qs
    said "North: 3 tricks, 20 points"
    said "Points out: 6"
    said "West: void in Hearts"
    trick North qh 8c 10c ks
    trick North jh 9c jc qc
    trick North 10h 8d 10d qd
    trick North 9h 9d jd 9s
    trick North 8h 5s 7s 10s
    trick North 7h 6s 8s js

    said "Hand over"
    said "North: 9 tricks, 26 points"
    # One trick reads "1 trick".
    until_named "East: 1 trick, 0 points"
    said "South: 2 tricks, 0 points"
    until_named "West: 1 trick, 0 points"
    said "East: void in Hearts"
    said "South: void in Hearts"
    said "Points out: 0"
    said "North shot the moon"
    finish Hearts
}

# Spades, the user South: West leads. South runs the clubs, East the
# diamonds; on East's fourth diamond South, out of them, ruffs with the four
# of spades. North wins the hearts and draws the trumps from the top.
#   North  S A K Q J     H A K Q      D 4 3 2    C 4 3 2
#   East   S 3 2         H 5 4 3 2    D A K Q J  C 7 6 5
#   South  S 7 6 5 4     H 8 7 6      D 7 6 5    C A K Q
#   West   S 10 9 8      H J 10 9     D 10 9 8   C J 10 9 8
spades() {
    seats=(North East South West)
    start_game Spades
    leader=3
    said "To play: West"
    said "Trumps out: 13"

    trick South jc 2c 5c ac
    trick South kc 8c 3c 6c
    trick South qc 9c 4c 7c
    trick East 5d 8d 2d ad
    trick East kd 6d 9d 3d
    trick East qd 7d 10d 4d
    trick South jd 4s 9h qh
    said "Trumps out: 12"
    said "North-South: 4 tricks"
    said "East-West: 3 tricks"
    said "South: void in Diamonds"
    # Undo takes the last card back across the end of the trick: the ruff's
    # trick is open again, the last trick East's, and North to play.
    xdotool key ctrl+z
    said "To play: North"
    said "Trick: East Jack of Diamonds, South Four of Spades, West Nine of Hearts"
    said "North-South: 3 tricks"
    said "Last trick: East Queen of Diamonds, South Seven of Diamonds, West Ten of Diamonds, North Four of Diamonds, won by East"
    already=3
    leader=1
    trick South jd 4s 9h qh
    said "North-South: 4 tricks"
    trick North 6h 10h ah 2h
    trick North kh 3h 7h jh
    trick North as 2s 5s 8s
    trick North ks 3s 6s 9s
    trick North qs 4h 7s 10s
    trick North js 5h 8h 10c

    said "Hand over"
    said "North-South: 10 tricks"
    said "East-West: 3 tricks"
    said "North: void in Diamonds"
    said "East: void in Spades"
    said "South: void in Diamonds, Spades"
    said "West: void in Diamonds, Spades"
    said "Trumps out: 0"
    finish Spades
}

# Bridge: four spades by North, set through Contract…; East, at the
# declarer's left, leads. Declarer draws trumps in three rounds (West shows
# out), loses a heart and two clubs and ruffs a diamond at the end: ten
# tricks, just made.
#   North  S A K Q J 10  H A 3 2      D A 2        C 4 3 2
#   East   S 7 6 5       H Q J 10 9   D Q J 10     C K Q J
#   South  S 4 3 2       H K 5 4      D K 4 3      C A 7 6 5
#   West   S 9 8         H 8 7 6      D 9 8 7 6 5  C 10 9 8
bridge() {
    seats=(North East South West)
    start_game Bridge
    said "To play: West"
    card_menu o
    answer_dialog Contract "4s n"
    said "Contract: 4 Spades by North, 10 more tricks needed"
    said "To play: East"
    said "Trumps out: 13"
    said "High-card points out: 40"

    leader=1
    trick South kc ac 8c 2c
    # Dummy (South, the user's seat) goes down after the opening lead: its
    # thirteen cards typed into Dummy's Cards…, and View > Holders puts the
    # seat on every one of them still to be played, in its name too.
    card_menu d
    answer_dialog "Dummy's Cards" "4s 3s 2s kh 5h 4h kd 4d 3d ac 7c 6c 5c"
    activate
    after_popups_change xdotool key F10
    menu_keys v h
    said "King of Hearts, with South"
    said "Seven of Clubs, with South"
    trick North 2s 8s as 5s
    trick North ks 6s 3s 9s
    trick North qs 7s 4s 5d
    said "Contract: 4 Spades by North, 6 more tricks needed"
    said "Trumps out: 2"
    said "West: void in Spades"
    trick North ah 9h 4h 6h
    trick South 2h 10h kh 7h
    trick South kd 6d 2d 10d
    trick North 3d 7d ad jd
    trick East 3h jh 5h 8h
    trick East qc 5c 9c 3c
    trick East jc 6c 10c 4c
    trick North qd 4d 8d 10s
    trick North js qh 7c 9d

    said "Hand over"
    said "Result: 10 tricks for North-South, contract made"
    said "Contract: 4 Spades by North, 0 more tricks needed"
    said "North-South: 10 tricks"
    said "East-West: 3 tricks"
    said "North: void in Diamonds"
    said "East: void in Spades"
    said "High-card points out: 0"
    check "no contradiction said" "$(atspi_names | grep -c '^No deal fits' || true)" 0
    # Save Hand… (Ctrl+S) writes the hand as PBN 2.1, named in the file dialog.
    local pbn="$desk/hand.pbn"
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    xdotool key ctrl+s
    wait_window "Save Hand" >/dev/null
    xdotool key ctrl+a
    xdotool type --delay 20 "$pbn"
    xdotool key Return
    pbn_written() { grep -q '^\[Play ' "$pbn"; }
    until_true "the PBN file written" pbn_written
    check "the PBN's first tag" "$(grep -m1 '^\[' "$pbn")" '[Event "?"]'
    check "the PBN's contract" "$(grep '^\[Contract ' "$pbn")" '[Contract "4S"]'
    check "the PBN's declarer" "$(grep '^\[Declarer ' "$pbn")" '[Declarer "N"]'
    check "the PBN's result" "$(grep '^\[Result ' "$pbn")" '[Result "10"]'
    check "the PBN's opening leader" "$(grep '^\[Play ' "$pbn")" '[Play "E"]'
    check "the PBN's tricks" "$(sed -n '/^\[Play /,/^\*/p' "$pbn" | grep -c '^[SHDC-]')" 13
    finish Bridge
}

# Skat, a Spades game (the four jacks and the spades trump) by Middlehand,
# who laid the queen of clubs and the king of diamonds (7 points) in the
# skat; Forehand leads. The defenders cash 49 points in diamonds, clubs and
# hearts, Rearhand overruffs a club with the nine of spades (10), then
# Middlehand ruffs a diamond and draws the trumps: 54 points in tricks and 7
# in the skat, 61, just enough.
#   Forehand    J -            S 8            H 10 K 9     D A 9      C A 10 9 7
#   Middlehand  J C H D        S 10 Q 7       H A 7        D 8        C K
#   Rearhand    J S            S A K 9        H Q 8        D 10 Q 7   C 8
skat() {
    seats=(Forehand Middlehand Rearhand)
    start_game Skat
    said "To play: Forehand"
    card_menu d
    xdotool key Down
    after_popups_change xdotool key Return
    said "Grand, declarer Middlehand"
    card_menu t
    xdotool key Down Down
    after_popups_change xdotool key Return
    said "Spades, declarer Middlehand"
    card_menu k
    answer_dialog "Skat Cards" "qc kd"
    said "Queen of Clubs, cleared"
    said "King of Diamonds, cleared"
    said "Trumps out: 11"
    said "Points out: 113"

    leader=0
    trick Forehand ad 8d 10d
    trick Forehand ac kc 8c
    trick Forehand 10h 7h qh
    trick Rearhand 10c 7s 9s
    until_named "Rearhand: 1 trick, 10 points"
    trick Middlehand qd 9d qs
    said "Middlehand: void in Clubs, Diamonds"
    trick Middlehand jc js 8s
    trick Middlehand jh ks 7c
    trick Middlehand jd as 9h
    trick Middlehand 10s 7d 9c
    trick Middlehand ah 8h kh

    said "Hand over"
    said "Forehand: 3 tricks, 49 points"
    said "Middlehand: 6 tricks, 61 points"
    until_named "Rearhand: 1 trick, 10 points"
    said "Forehand: void in Trumps"
    said "Rearhand: void in Clubs, Trumps"
    said "Trumps out: 0"
    said "Points out: 0"
    said "Declarer: 61 points, won"
    finish Skat
}

case $game in
hearts | spades | bridge | skat) "$game" ;;
*) fail "no game '$game'" ;;
esac

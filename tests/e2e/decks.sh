#!/usr/bin/env bash
# The 32-card deck (seven to ace) docked at the right edge: the strip's grid
# closes up to nine rows of the full deck's cells, and the strip ends with them.
source "$(dirname "$0")/lib.sh"

first_run_quiet $'[Extras]\nDeck=32\n'
start_program
win=$(wait_window "$caption")
until_named "Seven of Spades"

# Choosing the vertical layout in Options docks the strip (see layouts.sh). The
# menu picture stands where the closed-up grid puts it: found by its name.
until_named "Main Menu"
after_popups_change atspi_click "Main Menu" 1
menu_keys o
options=$(wait_window Options)
layout_tab "$options"
click_layout_button "$options" 0
docked() { # as thick as the full deck's strip at the right edge, from the top, and shorter
    local wx wy ww wh x y w h
    read -r wx wy ww wh < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)
    read -r x y w h < <(outer_geometry "$win")
    local full=$(((wh * 15 / 15 * 4) / 15))
    if [ $((x + w)) -eq $((wx + ww)) ] && [ "$y" -eq "$wy" ] && [ $((w - full)) -ge -1 ] && [ $((w - full)) -le 1 ] &&
        [ "$h" -lt $((wh * 3 / 4)) ]; then
        echo docked
    else
        echo "$x $y $w $h in $wx $wy $ww $wh"
    fi
}
eventually "the strip docked as thick as the full deck's, ending at its last card" docked docked
xdotool key Escape

# The seven of spades in the top-left cell, the ace of hearts in the eighth row
# of the last column, the card menu picture in the ninth row, ending at the bottom.
fills() {
    local sx sy sw sh x y w h
    read -r sx sy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{print x, $4}')
    read -r sw sh < <(client_size "$win")
    local cw=$((sw / 4)) ch=$((sh / 9)) out=""
    read -r x y w h < <(atspi_where "Seven of Spades")
    [ $((x - sx)) -lt "$cw" ] && [ $((y - sy)) -lt "$ch" ] || out+="seven of spades at $((x - sx)),$((y - sy)); "
    read -r x y w h < <(atspi_where "Ace of Hearts")
    [ $(((x - sx) / cw)) -eq 3 ] && [ $(((y - sy) / ch)) -eq 7 ] || out+="ace of hearts at $((x - sx)),$((y - sy)); "
    read -r x y w h < <(atspi_where "Card Menu")
    [ $(((y - sy) / ch)) -eq 8 ] && [ $((sy + sh - y - h)) -le $((ch / 5 + 2)) ] ||
        out+="card menu at $((y - sy)) to $((y - sy + h)) of $sh; "
    echo "${out:-filled}"
}
eventually "the compacted grid filled" filled fills
wmctrl -i -c "$win"
wait_exit
check "the deck saved" "$(ini_value Extras Deck)" 32
passed

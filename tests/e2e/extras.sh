#!/usr/bin/env bash
# What the tracker does beyond the original, on a real desktop: a click taken
# back with Ctrl+Z, the count of spades left, a card typed by its code, and
# what a screen reader hears of each.
source "$(dirname "$0")/lib.sh"

first_run_quiet $'[Extras]\nShowCardsLeft=1\n'
start_program
win=$(wait_window "$caption")
until_named "Queen of Spades"
until_named "Spades: 13 left"
untouched=$(window_checksum "$win")

# A click clears the queen (and makes the strip the active window, which the keys need).
after_window_changes "$win" atspi_click "Queen of Spades" 1
until_named "Queen of Spades, cleared"
until_named "Spades: 12 left"
echo "ok - the count of spades follows the click"

# Ctrl+Z puts the queen's face back: the strip looks as it did.
xdotool key ctrl+z
eventually "the strip as before the click" "$untouched" window_checksum "$win"
until_named "Queen of Spades"
until_named "Spades: 13 left"

# Typed by its code, the queen is cleared again; Ctrl+Y would redo, a typed code is a step of its own.
xdotool type --delay 60 qs
until_named "Queen of Spades, cleared"
until_named "Spades: 12 left"
xdotool key ctrl+z
eventually "the typed card taken back" "$untouched" window_checksum "$win"

# Tab frames the first card of the layout, and a screen reader follows the focus there.
xdotool key Tab
eventually "the framed card is the accessible focus" "Two of Spades" atspi_focus

# Shift on the code's last key marks the card.
xdotool type --delay 60 k
xdotool key shift+h
until_named "King of Hearts, marked"
echo "ok - a typed code with Shift marks the card"

wmctrl -i -c "$win"
wait_exit
check "cards left saved on" "$(ini_value Extras ShowCardsLeft)" 1
passed

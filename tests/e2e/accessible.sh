#!/usr/bin/env bash
# The strip read as a screen reader reads it: every card and both menu
# pictures by name over AT-SPI, and the program still answers a click while
# the accessibility bus is up.
source "$(dirname "$0")/lib.sh"

first_run_quiet
start_program
win=$(wait_window "$caption")
for name in "Queen of Spades" "Big Joker" "Main Menu" "Card Menu"; do
    until_named "$name"
done

# AT-SPI places the queen inside the strip, where a click finds it.
inside_strip() { # inside_strip NAME: "yes" or where it is
    local x y w h sx sy sw sh
    read -r x y w h < <(atspi_where "$1")
    read -r sx sy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{print x, $4}')
    read -r sw sh < <(client_size "$win")
    if [ "$w" -gt 0 ] && [ "$h" -gt 0 ] && [ "$x" -ge "$sx" ] && [ "$y" -ge "$sy" ] &&
        [ $((x + w)) -le $((sx + sw)) ] && [ $((y + h)) -le $((sy + sh)) ]; then
        echo yes
    else
        echo "at $x $y $w $h, the strip at $sx $sy $sw $sh"
    fi
}
eventually "the queen of spades inside the strip" yes inside_strip "Queen of Spades"
after_window_changes "$win" atspi_click "Queen of Spades" 1
echo "ok - a left click on the queen of spades changes the strip"

wmctrl -i -c "$win"
wait_exit
passed

#!/usr/bin/env bash
# Reset All Options leaves a strip a player can use: docked as the reset layout
# docks it, its title bar in the work area, square faces, and that place saved.
source "$(dirname "$0")/lib.sh"

# A strip placed where the reset values would put it: at the screen's corner,
# above a panel's work area, sized for no layout.
first_run_quiet $'[FormSettings]\nFrmMainTop=0\nFrmMainLeft=0\nFrmMainWidth=2000\nFrmMainHeight=6000\n'
start_program
win=$(wait_window "$caption")
until_named "Main Menu"
after_popups_change atspi_click "Main Menu" 1
menu_keys o
options=$(wait_window Options)
until_named "Reset All Options"
atspi_click "Reset All Options"
eventually "Options closed" no is_viewable "$options"

# The strip comes back as a new window once its close has run.
restarted() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null); do
        [ "$id" != "$win" ] && settled "$id" && echo "$id" && return 0
    done
    return 1
}
until_true "the strip restarted" restarted
win=$(restarted)

# Narrow vertical (the reset layout) docks at the right edge, from the top to the
# bottom of the work area; its faces are square.
fitted() {
    local wx wy ww wh x y w h fx fy fw fh
    read -r wx wy ww wh < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)
    read -r x y w h < <(outer_geometry "$win")
    read -r fx fy fw fh < <(atspi_where "Ace of Spades")
    local out=""
    [ $((x + w)) -eq $((wx + ww)) ] || out+="right edge $((x + w)) not $((wx + ww)); "
    [ "$y" -eq "$wy" ] && [ "$h" -eq "$wh" ] || out+="from $y, $h high, not $wy, $wh; "
    [ "$w" -lt $((ww / 4)) ] || out+="$w wide; "
    [ $((fw - fh)) -ge -1 ] && [ $((fw - fh)) -le 1 ] && [ "$fw" -ge 10 ] || out+="ace of spades ${fw}x$fh; "
    echo "${out:-fitted}"
}
eventually "the strip docked for the reset layout" fitted fitted
read -r x y w h < <(outer_geometry "$win")

wmctrl -i -c "$win"
wait_exit
check "the reset layout is saved" "$(ini_value SystemSettings CardLayout)" 1
check "the docked place is saved" \
    "$(ini_value FormSettings FrmMainLeft) $(ini_value FormSettings FrmMainTop) $(ini_value FormSettings FrmMainWidth) $(ini_value FormSettings FrmMainHeight)" \
    "$((x * 15)) $((y * 15)) $((w * 15)) $((h * 15))"
passed

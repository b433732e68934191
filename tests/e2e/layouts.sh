#!/usr/bin/env bash
# Choosing each layout in the Options dialog docks the main window as a strip
# along the work area: full height at the right edge for the vertical layouts,
# full width along the top for the horizontal ones.
source "$(dirname "$0")/lib.sh"

# The outer geometry a layout asks for, in pixels (15 twips each at 96 DPI).
expected_dock() {
    local layout=$1 wx wy ww wh
    read -r wx wy ww wh < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)
    awk -v l="$layout" -v wx="$wx" -v wy="$wy" -v ww="$ww" -v wh="$wh" 'BEGIN {
        x = wx * 15; y = wy * 15; w = ww * 15; h = wh * 15
        if (l == 0 || l == 1) { H = h; W = int(H / (l == 0 ? 15 : 28) * (l == 0 ? 4 : 3)); T = y; L = w - W }
        else { W = w; H = int(W / (l == 2 ? 15 : 28) * (l == 2 ? 4 : 2.5)); T = y; L = x }
        r = 1 / 15; printf "%d %d %d %d\n", int(L * r + 0.5), int(T * r + 0.5), int(W * r + 0.5), int(H * r + 0.5) }'
}

first_run_quiet
start_program
win=$(wait_window "$caption")
click_menu_picture "$win" 0
menu_keys o
options=$(wait_window Options)
layout_tab "$options"
for layout in 2 3 1 0; do
    click_layout_button "$options" "$layout"
    eventually "layout $layout docks the window" "$(expected_dock "$layout")" outer_geometry "$win"
done
xdotool key Escape
eventually "Options closed" no is_viewable "$options"
wmctrl -i -c "$win"
wait_exit
check "the last choice is saved" "$(ini_value SystemSettings CardLayout)" 0
passed

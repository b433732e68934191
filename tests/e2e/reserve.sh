#!/usr/bin/env bash
# "Reserve screen edge when docked": the docked strip keeps its edge, and a
# maximised window (an xterm) ends where the strip begins; undocked, the edge is free again.
source "$(dirname "$0")/lib.sh"
command -v xterm >/dev/null || { echo "skip - no xterm"; exit 77; }

first_run_quiet $'[Extras]\nReserveEdge=1\n'
start_program
win=$(wait_window "$caption")

click_menu_picture "$win" 0
menu_keys o
options=$(wait_window Options)
layout_tab "$options"
click_layout_button "$options" 0
xdotool key Escape
eventually "Options closed" no is_viewable "$options"

# Docked at the right edge: the reservation is as wide as the strip's frame.
strut() { xprop -id "$win" _NET_WM_STRUT_PARTIAL 2>/dev/null | sed -n 's/.*= //p' | cut -d, -f1-4 | tr -d ' '; }
expected_strut() {
    local x y w h rw
    read -r x y w h < <(outer_geometry "$win")
    rw=$(xwininfo -root | awk '/Width:/{print $2}')
    echo "0,$((rw - x)),0,0"
}
eventually "the right edge reserved" "$(expected_strut)" strut

xterm -geometry 40x10 -title reserved-edge -e cat & # cat waits on its terminal until the xterm is killed
xterm_pid=$!
term=$(wait_window reserved-edge)
wmctrl -i -r "$term" -b add,maximized_vert,maximized_horz
term_right() {
    local x y w h sx
    read -r x y w h < <(outer_geometry "$term")
    read -r sx _ < <(outer_geometry "$win")
    [ $((x + w)) -le "$sx" ] && [ $((x + w)) -ge $((sx - 2)) ] && echo "ends at the strip" || echo "ends at $((x + w)), the strip at $sx"
}
eventually "the maximised xterm ends at the strip" "ends at the strip" term_right
kill "$xterm_pid"

# Moved away from the edge, the strip gives it back.
move_window "$win" 100 100
eventually "no reservation once undocked" "" strut
wmctrl -i -c "$win"
wait_exit
passed

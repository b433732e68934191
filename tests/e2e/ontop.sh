#!/usr/bin/env bash
# "Always On Top" in the main menu sets and clears the window manager's above
# state; the choice is saved and comes back at the next start.
source "$(dirname "$0")/lib.sh"

above() { xprop -id "$1" _NET_WM_STATE | grep -c _NET_WM_STATE_ABOVE || true; }

first_run_quiet
start_program
win=$(wait_window "$caption")
check "not on top at first" "$(above "$win")" 0
click_menu_picture "$win" 0
menu_keys v a
eventually "on top after the command" 1 above "$win"
check "same window, not re-created" "$(xdotool search --onlyvisible --name "^$caption\$")" "$win"
click_menu_picture "$win" 0
menu_keys v a
eventually "off again after the second command" 0 above "$win"
click_menu_picture "$win" 0
menu_keys v a
eventually "on top for the restart" 1 above "$win"
wmctrl -i -c "$win"
wait_exit
check "saved on-top flag" "$(ini_value FormSettings FrmMainOnTop)" 1

start_program
win=$(wait_window "$caption")
eventually "on top again after a restart" 1 above "$win"
click_menu_picture "$win" 0
menu_keys f e
wait_exit
passed

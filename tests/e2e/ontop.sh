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
sleep 0.4
check "on top after the command" "$(above "$win")" 1
check "same window, not re-created" "$(xdotool search --onlyvisible --name "^$caption\$")" "$win"
click_menu_picture "$win" 0
menu_keys v a
sleep 0.4
check "off again after the second command" "$(above "$win")" 0
click_menu_picture "$win" 0
menu_keys v a
sleep 0.4
wmctrl -i -c "$win"
wait_exit
check "saved on-top flag" "$(ini_value FormSettings FrmMainOnTop)" 1

start_program
win=$(wait_window "$caption")
sleep 0.3
check "on top again after a restart" "$(above "$win")" 1
click_menu_picture "$win" 0
menu_keys f e
wait_exit
passed

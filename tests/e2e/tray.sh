#!/usr/bin/env bash
# The tray icon hides and restores the main window; "Exit" from its menu ends
# the program and writes the settings like the close box.
source "$(dirname "$0")/lib.sh"

first_run_quiet
start_program
win=$(wait_window "$caption")
icon=$(tray_icon) || fail "no tray icon"
check "icon tooltip owner" "$(xdotool getwindowname "$icon")" "$caption"

click_tray_icon "$icon" 1
eventually "left click hides the main window" no is_viewable "$win"
click_tray_icon "$icon" 1
eventually "second left click brings it back" yes is_viewable "$win"

move_window "$win" 300 50
read -r moved_x _ < <(outer_geometry "$win")
click_tray_icon "$icon" 3
menu_keys e
wait_exit
check "exit from the tray menu saved the place" "$(ini_value FormSettings FrmMainLeft)" $((moved_x * 15))
check "and every other setting" "$(ini_value Sounds SoundsONOff19)" 2
passed

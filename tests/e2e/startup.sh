#!/usr/bin/env bash
# First start on an empty settings folder: place, size and caption of the main
# window, then a close that writes the settings the next start uses.
source "$(dirname "$0")/lib.sh"

start_program
win=$(wait_window "$caption")
eventually "first-run outer geometry" "0 0 133 400" outer_geometry "$win"
check "no task-bar button" "$(xprop -id "$win" _NET_WM_STATE | grep -c SKIP_TASKBAR)" 1
check "tool window" "$(xprop -id "$win" _NET_WM_WINDOW_TYPE | grep -c UTILITY)" 1
import -window root "$desk/first-run.png"

move_window "$win" 200 100
read -r moved_x moved_y _ < <(outer_geometry "$win")
wmctrl -i -c "$win"
wait_exit
[ -f "$settings_file" ] || fail "no settings file written"
check "saved height" "$(ini_value FormSettings FrmMainHeight)" 6000
check "saved width" "$(ini_value FormSettings FrmMainWidth)" 1995
check "saved left" "$(ini_value FormSettings FrmMainLeft)" $((moved_x * 15))
check "saved top" "$(ini_value FormSettings FrmMainTop)" $((moved_y * 15))
check "saved on-top flag" "$(ini_value FormSettings FrmMainOnTop)" 0
check "saved layout" "$(ini_value SystemSettings CardLayout)" 0
check "saved sound slot 19" "$(ini_value Sounds SoundsONOff19)" 2

start_program
win=$(wait_window "$caption")
check "second start uses saved place" "$(outer_geometry "$win" | cut -d' ' -f1-3)" "$moved_x $moved_y 133"
wmctrl -i -c "$win"
wait_exit
passed

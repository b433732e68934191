#!/usr/bin/env bash
# With a German system locale the program speaks German: its menus answer to
# the German access keys, and its pictures, counts and dialogs carry German names.
source "$(dirname "$0")/lib.sh"

first_run_quiet
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
start_program
win=$(wait_window "$caption")
until_named "Hauptmenü"
until_named "Kartenmenü"
until_named "Pik Dame"

# Ansicht > Immer im Vordergrund: "a" then "v", which the English menus do not have.
click_menu_picture "$win" 0
menu_keys a v
above() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && echo yes || echo no; }
eventually "on top through the German menu" yes above

click_menu_picture "$win" 0
menu_keys o
wait_window Optionen >/dev/null
echo "ok - the Options dialog is titled Optionen"
xdotool key Escape

# Ansicht > Verbleibende Karten: the counts, named in German.
click_menu_picture "$win" 0
menu_keys a k
until_named "Pik: noch 13"
echo "ok - a screen reader hears the counts in German"
wmctrl -i -c "$win"
wait_exit
check "on-top saved" "$(ini_value FormSettings FrmMainOnTop)" 1
passed

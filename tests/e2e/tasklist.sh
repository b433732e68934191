#!/usr/bin/env bash
# "Show in task list" off keeps every window of the program out of pagers and
# window switchers (_NET_WM_STATE_SKIP_PAGER); on, they are listed, and a change
# in Options applies to every open window at once. The main window never has a
# task-bar button either way.
source "$(dirname "$0")/lib.sh"

skips_pager() { xprop -id "$1" _NET_WM_STATE | grep -c SKIP_PAGER || true; }

for listed in 0 1; do
    first_run_quiet "ShowInTaskList=$listed"
    start_program
    win=$(wait_window "$caption")
    eventually "ShowInTaskList=$listed: main window skips the pager" $((1 - listed)) skips_pager "$win"
    check "ShowInTaskList=$listed: no task-bar button" "$(xprop -id "$win" _NET_WM_STATE | grep -c SKIP_TASKBAR)" 1
    wmctrl -i -c "$win"
    wait_exit
done

# Every window: the splash and the tip of a first start, Options, About.
mkdir -p "$(dirname "$settings_file")"
printf '[SystemSettings]\nShrinkWindow=0\nShowInTaskList=0\n' >"$settings_file"
start_program
win=$(wait_window "$caption")
tip=$(wait_window "Tip of The Day")
splash=$(splash_window "$win" "$tip")
eventually "the splash skips the pager" 1 skips_pager "$splash"
eventually "the tip window skips the pager" 1 skips_pager "$tip"
eventually "the splash closes" no is_viewable "$splash"

click_menu_picture "$win" 0
menu_keys o
options=$(wait_window Options)
eventually "Options skips the pager" 1 skips_pager "$options"
# "Show in Task List", a switch on the Behavior tab, found by its name.
until_named "Show in Task List"
atspi_click "Show in Task List"
eventually "switched on in Options: the main window is listed at once" 0 skips_pager "$win"
eventually "and the tip window" 0 skips_pager "$tip"
eventually "and Options itself" 0 skips_pager "$options"
xdotool key Escape
eventually "Options closed" no is_viewable "$options"
click_menu_picture "$win" 0
menu_keys h a
about=$(wait_window "About .*")
eventually "About, opened later, is listed" 0 skips_pager "$about"
xdotool key Escape
eventually "About closed" no is_viewable "$about"
wmctrl -i -c "$win"
wait_exit
check "the choice is saved" "$(ini_value SystemSettings ShowInTaskList)" 1
passed

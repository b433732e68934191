#!/usr/bin/env bash
# "Show in task list" off keeps the program's windows out of pagers and window
# switchers (_NET_WM_STATE_SKIP_PAGER); on, they are listed. The main window
# never has a task-bar button either way.
source "$(dirname "$0")/lib.sh"

has_state() { xprop -id "$1" _NET_WM_STATE | grep -c "$2" || true; }

for listed in 0 1; do
    first_run_quiet "ShowInTaskList=$listed"
    start_program
    win=$(wait_window "$caption")
    eventually "ShowInTaskList=$listed: main window skips the pager" $((1 - listed)) has_state "$win" SKIP_PAGER
    check "ShowInTaskList=$listed: no task-bar button" "$(has_state "$win" SKIP_TASKBAR)" 1
    wmctrl -i -c "$win"
    wait_exit
done
passed

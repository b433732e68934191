#!/usr/bin/env bash
# A minimised strip can always come back. With the tray icon off it is listed
# in the task bar while minimised (_NET_WM_STATE_SKIP_TASKBAR dropped), and
# leaves it again once restored, its task-list choice (SKIP_PAGER) kept either
# way; Hide When Minimized does not hide it. With the tray icon on it stays off
# the task bar and the icon brings it back.
source "$(dirname "$0")/lib.sh"

net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed 's/.*= //'; }
has_state() { # has_state WIN STATE: 1 while the window carries _NET_WM_STATE_STATE, else 0
    net_state "$1" | tr -d ' ' | tr ',' '\n' | grep -c -x "_NET_WM_STATE_$2" || true
}
skips() { has_state "$1" "SKIP_$2"; } # skips WIN TASKBAR|PAGER
wm_state() { xprop -id "$1" WM_STATE | awk '/window state:/{print $3}'; }

# tray listed: the tray icon's switch and ShowInTaskList.
for case in "0 1" "0 0" "1 1"; do
    read -r tray listed <<<"$case"
    # Sounds off: the exit sound, still playing as the program ends, can crash
    # it in Qt Multimedia (a fault of its own, outside what this test is about).
    first_run_quiet "SystrayIconOnOff=$tray
HideWhenMinimized=1
ShowInTaskList=$listed
[Sounds]
SoundOnOff=0
"
    start_program
    win=$(wait_window "$caption")
    what="tray icon $tray, task list $listed"
    eventually "$what: no task-bar button" 1 skips "$win" TASKBAR
    eventually "$what: pager as chosen" $((1 - listed)) skips "$win" PAGER

    # Minimised by the window manager (its button, or a desktop's "show desktop").
    xdotool windowminimize "$win"
    eventually "$what: minimised" Iconic wm_state "$win"
    if [ "$tray" = 0 ]; then
        eventually "$what: minimised, it is listed in the task bar" 0 skips "$win" TASKBAR
        # The window manager writes the states again at any change of one: it
        # keeps the listing only if it was asked for it, not merely written.
        wmctrl -i -r "$win" -b add,above
        eventually "$what: another state set meanwhile" 1 has_state "$win" ABOVE
        check "$what: still listed in the task bar" "$(skips "$win" TASKBAR)" 0
        wmctrl -i -r "$win" -b remove,above
        eventually "$what: and taken back" 0 has_state "$win" ABOVE
    else
        # Nothing is to change: a round trip to the program (its accessibles)
        # lets it answer the minimising first, then the state is read.
        atspi_names >/dev/null
        check "$what: minimised, it stays off the task bar" "$(skips "$win" TASKBAR)" 1
    fi
    check "$what: the pager as chosen while minimised" "$(skips "$win" PAGER)" $((1 - listed))

    # Back, as a task-bar button brings it (or the tray icon).
    if [ "$tray" = 0 ]; then
        wmctrl -i -a "$win"
    else
        click_tray_icon "$(tray_icon)" 1
    fi
    eventually "$what: restored" Normal wm_state "$win"
    eventually "$what: restored, it leaves the task bar" 1 skips "$win" TASKBAR
    check "$what: the pager as chosen once restored" "$(skips "$win" PAGER)" $((1 - listed))
    [ "$(is_viewable "$win")" = yes ] || fail "$what: the restored strip is not shown"

    wmctrl -i -c "$win"
    wait_exit "$what"
done

# With the tray icon off, the tray's own click path never hides the strip:
# Hide When Minimized is on, yet minimising leaves it mapped as an icon.
first_run_quiet "SystrayIconOnOff=0
HideWhenMinimized=1
[Sounds]
SoundOnOff=0
"
start_program
win=$(wait_window "$caption")
xdotool windowminimize "$win"
eventually "tray icon off, hide on: minimised, not withdrawn" Iconic wm_state "$win"
eventually "and listed in the task bar" 0 skips "$win" TASKBAR
wmctrl -i -a "$win"
eventually "back from the task bar" yes is_viewable "$win"
wmctrl -i -c "$win"
wait_exit "tray icon off, hide on"
passed

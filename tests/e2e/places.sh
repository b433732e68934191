#!/usr/bin/env bash
# The place and size a close stores are the window's normal ones on every way
# out: maximised by the window manager, minimised, hidden in the tray, closed
# from the tray's menu, and shrinking away. The strip asks not to be maximised.
source "$(dirname "$0")/lib.sh"

# Outer geometry in twips, as the settings store keeps it.
expected_twips() { read -r x y w h < <(outer_geometry "$1"); echo "$((x * 15)) $((y * 15)) $((w * 15)) $((h * 15))"; }
stored_twips() {
    echo "$(ini_value FormSettings FrmMainLeft) $(ini_value FormSettings FrmMainTop)" \
         "$(ini_value FormSettings FrmMainWidth) $(ini_value FormSettings FrmMainHeight)"
}
work_area_size() { xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f3-4; }
outer_size() { outer_geometry "$1" | cut -d' ' -f3-4; }
wm_state() { xprop -id "$1" WM_STATE | awk '/window state:/{print $3}'; }

# way: how the window is left just before the close, and how it is closed.
for way in maximised maximised-shrinking minimised-tray-exit hidden-tray-exit shrinking; do
    case $way in
    *shrinking*) shrink=1 ;;
    *) shrink=0 ;;
    esac
    hide=1
    [ "$way" = minimised-tray-exit ] && hide=0
    mkdir -p "$(dirname "$settings_file")"
    printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\nShrinkWindow=%s\nHideWhenMinimized=%s\n' "$shrink" "$hide" >"$settings_file"
    start_program
    win=$(wait_window "$caption")
    if [ "$way" = maximised ]; then
        # Qt's Motif hints leave out the maximise function (0x10); openbox ignores them.
        check "no maximise function asked for" \
            "$(($(xprop -id "$win" _MOTIF_WM_HINTS | sed 's/.*= //' | cut -d, -f2) & 0x10))" 0
    fi
    move_window "$win" 160 90
    normal=$(expected_twips "$win")
    case $way in
    maximised*)
        wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
        eventually "$way: the window fills the work area" "$(work_area_size)" outer_size "$win"
        wmctrl -i -c "$win"
        ;;
    minimised-tray-exit | hidden-tray-exit)
        icon=$(tray_icon) || fail "no tray icon"
        click_tray_icon "$icon" 1
        if [ "$hide" = 1 ]; then
            eventually "$way: hidden" no is_viewable "$win"
        else
            eventually "$way: minimised" Iconic wm_state "$win"
        fi
        click_tray_icon "$icon" 3
        menu_keys e
        ;;
    shrinking)
        wmctrl -i -c "$win"
        ;;
    esac
    wait_exit
    check "$way: stored place and size are the normal ones" "$(stored_twips)" "$normal"
done
passed

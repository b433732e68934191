#!/usr/bin/env bash
# Every ending saves, whatever is open: SIGTERM (kill, a logout), SIGINT (Ctrl+C)
# and SIGHUP (a closed terminal) end the program as its close box does. The place
# is stored, the program ends with 0, leaves no name behind, and the next start
# shows a strip. Each start below is the previous ending's next start, on the
# settings that ending saved (with the few changes a case needs), the windows
# shrinking away and the sounds on, as on a first run.
#
#   endsignals.sh PROGRAM signals   a first start on no settings at all, the splash
#                                   and the tip of the day still up; each signal with
#                                   no window open; the strip hidden in the tray; a
#                                   question open (answered No: the deck stays)
#   endsignals.sh PROGRAM windows   the splash screen, the tip of the day, Options,
#                                   About, the licence, help, the main menu
#   endsignals.sh PROGRAM entries   the contract entry, a message box over it, the
#                                   dummy entry, the table picker
source "$(dirname "$0")/lib.sh"
part=${2:?usage: endsignals.sh PROGRAM signals|windows|entries}

expected_twips() { read -r x y w h < <(outer_geometry "$1"); echo "$((x * 15)) $((y * 15)) $((w * 15)) $((h * 15))"; }
stored_twips() {
    echo "$(ini_value FormSettings FrmMainLeft) $(ini_value FormSettings FrmMainTop)" \
         "$(ini_value FormSettings FrmMainWidth) $(ini_value FormSettings FrmMainHeight)"
}
names_left() { find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'orvane-tallyboard-*' | wc -l; }
program_windows() { xdotool search --onlyvisible --classname orvane-tallyboard 2>/dev/null | wc -l; }
active_window() { # the active window's id in decimal; nothing while none is active
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p')
    [ -z "$id" ] || printf '%d\n' "$id"
}
# answer_entry TEXT: types the text into the contract entry once it is active, and confirms it.
answer_entry() {
    local entry
    entry=$(wait_window Contract)
    eventually "the contract entry is active" "$entry" active_window >/dev/null
    xdotool type --delay 40 "$1"
    xdotool key Return
    eventually "the contract entry closed" no is_viewable "$entry" >/dev/null
}

# set_ini SECTION KEY VALUE: changes the stored settings while no strip runs.
set_ini() {
    awk -v s="[$1]" -v k="$2" -v v="$3" '
        $0 == s { print; in_s = 1; seen = 1; next }
        /^\[/ { if (in_s && !done) { print k "=" v; done = 1 } in_s = 0 }
        in_s && index($0, k "=") == 1 { if (!done) print k "=" v; done = 1; next }
        { print }
        END { if (!seen) print s; if (!done) print k "=" v }' "$settings_file" >"$desk/settings.tmp"
    mv "$desk/settings.tmp" "$settings_file"
}

start_strip() {
    start_program
    win=$(wait_window "$caption")
}
activate() {
    [ "$(active_window)" = "$win" ] && return
    xdotool windowactivate "$win" 2>/dev/null || xdotool windowfocus "$win"
    eventually "the strip is active" "$win" active_window >/dev/null
}
main_menu() { activate; after_popups_change xdotool key F10; menu_keys "$@"; }
card_menu() { activate; after_popups_change xdotool key shift+F10; menu_keys "$@"; }
# opens COMMAND...: runs the command and waits until one more of the program's windows is shown.
opens() {
    local before
    before=$(program_windows)
    "$@"
    more_windows() { [ "$(program_windows)" -gt "$before" ]; }
    until_true "a window opened by: $*" more_windows
}
# end_by WAY PLACE: sends the signal, waits for the end and checks what it left.
end_by() {
    local way=$1 signal=${1%%-*} normal=$2
    kill -"$signal" "$app_pid"
    wait_exit "SIG$signal ($way)"
    check "$way: the place is stored" "$(stored_twips)" "$normal"
    check "$way: no name is left for the next start" "$(names_left)" 0
}

if [ "$part" = signals ]; then
    # A first start, on no settings at all: the splash over the strip and the tip.
    rm -f "$settings_file"
    start_strip
    normal=$(expected_twips "$win")
    wait_window "Tip of The Day" >/dev/null
    [ "$(program_windows)" -ge 3 ] || fail "the splash is not shown beside the strip and the tip"
    end_by TERM-start "$normal"
    check "TERM-start: the settings are saved" "$(ini_value SystemSettings SplashOnOff)" 1
    ways="TERM INT HUP TERM-hidden TERM-asking"
else
    mkdir -p "$(dirname "$settings_file")"
    : >"$settings_file"
    if [ "$part" = windows ]; then
        ways="TERM-splash TERM-tip TERM-options TERM-about TERM-licence TERM-help TERM-menu"
    else
        ways="TERM-contract TERM-message TERM-dummy TERM-picker"
    fi
fi
set_ini SystemSettings SplashOnOff 0
set_ini SystemSettings TipsOnOff 0

n=0
for way in $ways; do
    n=$((n + 1))
    case $way in
    TERM-contract) set_ini Extras Game Bridge ;;
    TERM-picker) set_ini Extras Game Hearts ;;
    esac
    start_strip
    move_window "$win" $((100 + 20 * n)) $((60 + 15 * n))
    normal=$(expected_twips "$win")
    case $way in
    *-hidden)
        icon=$(tray_icon) || fail "no tray icon"
        click_tray_icon "$icon" 1
        eventually "$way: hidden in the tray" no is_viewable "$win"
        ;;
    *-splash) opens main_menu v s ;;
    *-tip) main_menu h t && wait_window "Tip of The Day" >/dev/null ;;
    *-options) main_menu o && wait_window Options >/dev/null ;;
    *-about) main_menu h a && wait_window "About .*" >/dev/null ;;
    *-licence) main_menu h e && wait_window "End User License Agreement" >/dev/null ;;
    *-help) main_menu h c && wait_window "$caption Help" >/dev/null ;;
    *-menu) main_menu ;;
    *-contract) card_menu o && wait_window Contract >/dev/null ;;
    *-message)
        # A contract that is none: said in a message box over the strip, once the entry has gone.
        before=$(program_windows)
        card_menu o
        answer_entry zz
        message_shown() { [ "$(program_windows)" -gt "$before" ]; }
        until_true "the message box" message_shown
        ;;
    *-dummy)
        # Dummy's cards are asked for once the opening lead is down.
        card_menu o
        answer_entry "4s n"
        until_named "Contract: 4 Spades by North, 10 more tricks needed"
        "$program" --play kc || fail "the lead was not handed over"
        until_named "King of Clubs, cleared"
        card_menu d
        wait_window "Dummy's Cards" >/dev/null
        ;;
    *-picker) main_menu g w && wait_window "Watch Table" >/dev/null ;;
    *-asking)
        # A card cleared, then another deck chosen in Options: the strip asks first.
        "$program" --play QS || fail "the card was not handed over"
        until_named "Queen of Spades, cleared"
        main_menu o
        options=$(wait_window Options)
        for _ in 1 2 3 4; do after_window_changes "$options" xdotool key ctrl+Tab; done
        opens atspi_click "52 cards: no jokers (Hearts, Spades, Bridge)"
        ;;
    esac
    end_by "$way" "$normal"
    [ "$way" = TERM-asking ] && check "$way: the question is answered No" "$(ini_value Extras Deck)" 54
done

# The last ending's next start shows its strip too, and closes as usual.
start_strip
check "the start after the last ending shows a strip" "$(is_viewable "$win")" yes
wmctrl -i -c "$win"
wait_exit "the last start"
passed

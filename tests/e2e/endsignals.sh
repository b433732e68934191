#!/usr/bin/env bash
# Every ending saves: SIGTERM (kill, a logout), SIGINT (Ctrl+C) and SIGHUP (a
# closed terminal) end the program as its close box does, after a move: the place
# is stored, the program ends cleanly and leaves no name behind for the next
# start. Also while the strip is hidden in the tray, and while it asks a question
# (the question is answered No: the deck stays).
source "$(dirname "$0")/lib.sh"

expected_twips() { read -r x y w h < <(outer_geometry "$1"); echo "$((x * 15)) $((y * 15)) $((w * 15)) $((h * 15))"; }
stored_twips() {
    echo "$(ini_value FormSettings FrmMainLeft) $(ini_value FormSettings FrmMainTop)" \
         "$(ini_value FormSettings FrmMainWidth) $(ini_value FormSettings FrmMainHeight)"
}
names_left() { find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'orvane-tallyboard-*' | wc -l; }
program_windows() { xdotool search --onlyvisible --classname orvane-tallyboard 2>/dev/null | wc -l; }

n=0
for way in TERM INT HUP TERM-hidden TERM-asking; do
    n=$((n + 1))
    signal=${way%%-*}
    first_run_quiet
    start_program
    win=$(wait_window "$caption")
    move_window "$win" $((100 + 40 * n)) $((60 + 30 * n))
    normal=$(expected_twips "$win")
    case $way in
    *-hidden)
        icon=$(tray_icon) || fail "no tray icon"
        click_tray_icon "$icon" 1
        eventually "$way: hidden in the tray" no is_viewable "$win"
        ;;
    *-asking)
        # A card cleared, then another deck chosen in Options: the strip asks first.
        "$program" --play QS || fail "the card was not handed over"
        until_named "Queen of Spades, cleared"
        after_popups_change atspi_click "Main Menu" 1
        menu_keys o
        options=$(wait_window Options)
        for _ in 1 2 3 4; do after_window_changes "$options" xdotool key ctrl+Tab; done
        before=$(program_windows)
        atspi_click "52 cards: no jokers (Hearts, Spades, Bridge)"
        asking() { [ "$(program_windows)" -gt "$before" ]; }
        until_true "the question before the deck change" asking
        ;;
    esac
    kill -"$signal" "$app_pid"
    wait_exit "SIG$signal ($way)"
    check "$way: the place is stored" "$(stored_twips)" "$normal"
    check "$way: no name is left for the next start" "$(names_left)" 0
    [ "$way" = TERM-asking ] && check "$way: the question is answered No" "$(ini_value Extras Deck)" 54
done
passed

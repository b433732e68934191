#!/usr/bin/env bash
# The keyboard reaches every command of the strip: F10 and Alt open the main
# menu, Shift+F10 and the Menu key the card menu, each at its picture; Tab
# reaches both menu pictures, which Space and Return open and which a screen
# reader reads and presses as push buttons; every window the menus open works
# without the mouse, and File > Exit by keys ends the program cleanly.
source "$(dirname "$0")/lib.sh"

# Sounds off: the exit sound, still playing as the program ends, can crash it
# in Qt Multimedia (a fault of its own, outside what this test is about).
first_run_quiet "[Sounds]
SoundOnOff=0
"
start_program
win=$(wait_window "$caption")
until_named "Main Menu"
until_named "Card Menu"

active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }
activate() {
    xdotool windowactivate "$win" 2>/dev/null || xdotool windowfocus "$win"
    eventually "the strip is active" "$win" active_window
}

# The open popup menu, "x y width height" on the screen (one only).
open_menu() {
    local id rootid
    rootid=$(xwininfo -root | awk '/Window id:/{print $4}')
    for id in $(xdotool search --onlyvisible --classname orvane-tallyboard 2>/dev/null || true); do
        xwininfo -id "$id" | grep -q 'Override Redirect State: yes' || continue
        [ "$(xwininfo -id "$id" -tree | awk '/Parent window id:/{print $4}')" = "$rootid" ] || continue
        xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
    done
}
# at_picture NAME: "yes" when the open menu hangs from the picture's lower left
# corner (or stands on its upper one, where the screen ends below), else where each is.
at_picture() {
    local mx my mw mh px py pw ph
    read -r mx my mw mh < <(open_menu)
    read -r px py pw ph < <(atspi_where "$1")
    near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
    if near "$mx" "$px" && { near "$my" $((py + ph)) || near $((my + mh)) "$py"; }; then
        echo yes
    else
        echo "menu at $mx $my $mw $mh, $1 at $px $py $pw $ph"
    fi
}
opens_at() { # opens_at PICTURE KEY...: the keys open one menu, at the picture
    activate
    after_popups_change xdotool key "${@:2}"
    check "${*:2} opens one menu" "$(popup_count)" 1
    eventually "${*:2}: the menu at the $1 picture" yes at_picture "$1"
}
close_menus() {
    while [ "$(popup_count)" != 0 ]; do after_popups_change xdotool key Escape; done
}

# A picture of the menu F10 opened, for a person to look at.
opens_at "Main Menu" F10
[ -n "${ORVANE_E2E_SHOTS:-}" ] && mkdir -p "$ORVANE_E2E_SHOTS" && import -window root "$ORVANE_E2E_SHOTS/f10.png"
# The first command is active and its submenu closed: Right opens it, Escape steps back.
menu_keys Right
check "Right opens the File submenu" "$(popup_count)" 2
menu_keys Escape Escape
check "Escape twice closes the menus" "$(popup_count)" 0

opens_at "Main Menu" alt
close_menus
opens_at "Card Menu" shift+F10
close_menus
opens_at "Card Menu" Menu
# Down to Clear, Right into it, Down past All to Spades, Return: the spades are cleared.
xdotool key Down
menu_keys Right
xdotool key Down
after_popups_change xdotool key Return
until_named "Queen of Spades, cleared"
until_named "Queen of Hearts"

# Shift+Tab from nowhere: the last stop in reading order, the card menu's
# picture; once more, the main menu's. A screen reader follows the focus.
activate
xdotool key shift+Tab
eventually "Shift+Tab reaches the card menu's picture" "Card Menu" atspi_focus
after_popups_change xdotool key Return
eventually "Return on it opens the card menu there" yes at_picture "Card Menu"
close_menus
activate
xdotool key shift+Tab
eventually "Shift+Tab again reaches the main menu's picture" "Main Menu" atspi_focus
after_popups_change xdotool key space
eventually "Space on it opens the main menu there" yes at_picture "Main Menu"
close_menus

# To a screen reader both pictures are push buttons whose action opens the menu.
for name in "Main Menu" "Card Menu"; do
    check "$name is a push button" "$(atspi_tree | grep -c -x "push button	$name")" 1
    after_popups_change atspi_do "$name"
    eventually "its action opens its menu at the picture" yes at_picture "$name"
    close_menus
done

# Each window the menus open: by keys alone, closed by Escape or its default button.
# dialog: the menu keys after F10, its title, the key that closes it.
declare -A keys=([options]="o" [about]="h a" [licence]="h e" [tip]="h t" [help]="h c" [splash]="v s")
declare -A titles=([options]="Options" [about]="About .*" [licence]="End User License Agreement"
    [tip]="Tip of The Day" [help]="$caption Help")
declare -A closing=([options]=Return [about]=Return [licence]=Escape [tip]=Return [help]=Escape [splash]=Escape)
for dialog in options about licence tip help splash; do
    opens_at "Main Menu" F10
    # shellcheck disable=SC2086
    menu_keys ${keys[$dialog]}
    if [ "$dialog" = splash ]; then
        id=$(splash_window "$win" none)
    else
        id=$(wait_window "${titles[$dialog]}")
    fi
    eventually "$dialog is active" "$id" active_window
    if [ "$dialog" = licence ]; then
        # Out of the licence text, Tab goes on to the button, which Return presses.
        xdotool key Tab
        eventually "Tab in the licence reaches its Close button" "Close" atspi_focus
        closing[$dialog]=Return
    fi
    xdotool key "${closing[$dialog]}"
    eventually "${closing[$dialog]} closes $dialog" no is_viewable "$id"
done

# File > Exit by keys.
opens_at "Main Menu" F10
menu_keys f e
wait_exit "File > Exit by keys"
passed

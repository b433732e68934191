#!/usr/bin/env bash
# Options, About and the licence window open beside the strip, wherever it is
# docked: wholly inside the work area and without covering the strip.
# ORVANE_E2E_SHOTS=DIR keeps a screenshot of each for a person to look at.
source "$(dirname "$0")/lib.sh"

work_area() { xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4; }
read -r ax ay aw ah < <(work_area)

# edge: layout and outer place/size in pixels of a strip docked there.
declare -A strips=(
    [left]="0 0 0 133 $ah"
    [right]="0 $((aw - 133)) 0 133 $ah"
    [top]="2 0 0 $aw 341"
    [bottom]="2 0 $((ah - 341)) $aw 341"
)
# dialog: the menu keys that open it and its title.
declare -A keys=([options]="o" [about]="h a" [licence]="h e")
declare -A titles=([options]="Options" [about]="About .*" [licence]="End User License Agreement")

inside_and_beside() { # inside_and_beside DIALOG STRIP: "yes" or what is wrong
    local dx dy dw dh sx sy sw sh
    read -r dx dy dw dh < <(outer_geometry "$1")
    read -r sx sy sw sh < <(outer_geometry "$2")
    if [ "$dx" -lt "$ax" ] || [ "$dy" -lt "$ay" ] || [ $((dx + dw)) -gt $((ax + aw)) ] || [ $((dy + dh)) -gt $((ay + ah)) ]; then
        echo "off the work area at $dx $dy $dw $dh"
    elif [ "$dx" -lt $((sx + sw)) ] && [ "$sx" -lt $((dx + dw)) ] && [ "$dy" -lt $((sy + sh)) ] && [ "$sy" -lt $((dy + dh)) ]; then
        echo "covers the strip: $dx $dy $dw $dh over $sx $sy $sw $sh"
    else
        echo yes
    fi
}

for edge in left right top bottom; do
    read -r layout x y w h <<<"${strips[$edge]}"
    first_run_quiet "CardLayout=$layout
[FormSettings]
FrmMainLeft=$((x * 15))
FrmMainTop=$((y * 15))
FrmMainWidth=$((w * 15))
FrmMainHeight=$((h * 15))
"
    start_program
    win=$(wait_window "$caption")
    for dialog in options about licence; do
        click_menu_picture "$win" 0 "$layout"
        # shellcheck disable=SC2086
        menu_keys ${keys[$dialog]}
        id=$(wait_window "${titles[$dialog]}")
        eventually "$dialog beside the strip docked $edge" yes inside_and_beside "$id" "$win"
        [ -n "${ORVANE_E2E_SHOTS:-}" ] && mkdir -p "$ORVANE_E2E_SHOTS" && import -window root "$ORVANE_E2E_SHOTS/$edge-$dialog.png"
        xdotool key Escape
        eventually "$dialog closed" no is_viewable "$id"
    done
    wmctrl -i -c "$win"
    wait_exit
done
passed

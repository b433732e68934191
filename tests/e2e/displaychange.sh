#!/usr/bin/env bash
# A smaller screen than the active main window: the window is moved to the
# work area's top edge and shrunk to its height; one that still fits is left alone.
source "$(dirname "$0")/lib.sh"

mkdir -p "$(dirname "$settings_file")"
printf '[FormSettings]\nFrmMainTop=300\nFrmMainLeft=1500\nFrmMainHeight=14250\n[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n' >"$settings_file"
start_program
win=$(wait_window "$caption")
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
read -r x0 y0 w0 h0 < <(outer_geometry "$win")
check "placed as stored" "$x0 $y0 $h0" "100 20 950"

# Xvfb offers only its start size; a smaller mode is added first.
xrandr --newmode 1024x768 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
xrandr --addmode screen 1024x768
xrandr --output screen --mode 1024x768 || fail "the screen cannot change its size here"
work_height() { xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f4; }
eventually "the work area shrank" yes bash -c "[ \$(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f4) -lt 768 ] && echo yes"
eventually "moved to the top and fitted to the work area" "100 0 $w0 $(work_height)" outer_geometry "$win"
wmctrl -i -c "$win"
wait_exit
passed

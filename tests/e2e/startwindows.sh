#!/usr/bin/env bash
# A first start shows the splash screen over the main window and the tip of the
# day; the splash closes itself after its 6.5 seconds.
source "$(dirname "$0")/lib.sh"

stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
higher() { # higher A B: is window A stacked above window B?
    local a b i=0 pos_a=-1 pos_b=-1 w
    a=$(printf '0x%x' "$1"); b=$(printf '0x%x' "$2")
    for w in $(stacking); do
        [ "$w" = "$a" ] && pos_a=$i
        [ "$w" = "$b" ] && pos_b=$i
        i=$((i + 1))
    done
    [ "$pos_a" -gt "$pos_b" ] && echo yes || echo no
}

start=$(date +%s%N)
start_program
main=$(wait_window "$caption")
tip=$(wait_window "Tip of The Day")
splash=$(splash_window "$main" "$tip")
echo "ok - splash, main window and tip window are shown"
import -window root "$desk/start.png"

read -r sx sy sw sh < <(outer_geometry "$splash")
read -r rw rh < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
check "splash centred across" $(((rw - sw) / 2 - sx <= 2 && sx - (rw - sw) / 2 <= 2)) 1
check "splash centred down" $(((rh - sh) / 2 - sy <= 2 && sy - (rh - sh) / 2 <= 2)) 1
eventually "splash above the tip window" yes higher "$splash" "$tip"

# Gone by 6.5 s after start, plus its shrink and some slack.
splash_gone() { [ "$(is_viewable "$splash" 2>/dev/null)" != yes ]; }
poll splash_gone || true
gone=$((($(date +%s%N) - start) / 1000000))
[ "$(is_viewable "$splash" 2>/dev/null || echo no)" = no ] || fail "splash still shown after ${gone} ms"
[ "$gone" -ge 6400 ] || fail "splash closed early, after ${gone} ms"
echo "ok - splash closed itself after ${gone} ms"
check "tip window still open" "$(is_viewable "$tip")" yes
wmctrl -i -c "$main"
wait_exit
passed

# Shared by the end-to-end tests: a private headless desktop per test and a few
# helpers to find, drive and read the program's windows. Every wait is on a
# condition with a deadline: these tests run in parallel on loaded machines.
set -eEuo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
program=${1:?usage: $0 PROGRAM}

desk=$(mktemp -d /tmp/orvane-e2e.XXXXXX)
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    "$root/scripts/desktop.sh" stop "$desk"
    if [ "${failed:-0}" = 0 ]; then rm -rf "$desk"; else echo "kept $desk for inspection" >&2; fi
}
trap cleanup EXIT
# A command that fails outside a check says where, instead of ending the test silently.
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: $BASH_COMMAND" >&2' ERR
failed=1
desktop_vars=$("$root/scripts/desktop.sh" start "$desk")
eval "$desktop_vars"

# The window title and the settings file carry the version the build was made with.
caption="Orvane Tallyboard v$(cat "$(dirname "$program")/version")"
settings_file="$XDG_CONFIG_HOME/Orvane/$caption.ini"

fail() {
    echo "FAIL: $*" >&2
    [ -s "$desk/app.log" ] && sed 's/^/  app: /' "$desk/app.log" >&2
    exit 1
}

# How long a condition may take on a loaded machine before it counts as failed.
deadline_polls=400 # of 50 ms: 20 s

# poll COMMAND...: runs the command every 50 ms until it succeeds (then 0) or the
# deadline's polls are used up (then 1). Every wait of these tests goes through it.
poll() {
    for _ in $(seq "$deadline_polls"); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# eventually DESCRIPTION EXPECTED COMMAND...: polls the command's output until it is EXPECTED.
eventually() {
    local what=$1 expected=$2 actual
    shift 2
    output_is() { actual=$("$@" 2>/dev/null || true); [ "$actual" = "$expected" ]; }
    poll output_is "$@" || fail "$what: got '$actual', expected '$expected'"
    echo "ok - $what"
}

until_true() {
    local what=$1
    shift
    poll quietly "$@" || fail "timed out waiting for $what"
}
quietly() { "$@" >/dev/null 2>&1; }
check() { # check DESCRIPTION ACTUAL EXPECTED
    [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
    echo "ok - $1"
}

start_program() {
    "$program" >"$desk/app.log" 2>&1 &
    app_pid=$!
}

frame_extents() { # "left right top bottom" once the window manager has framed the window
    local e
    e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    [[ $e == *=* ]] || return 1
    echo "${e#*= }" | tr -d ,
}

# Outer rectangle (frame included) of a client window: "x y width height".
outer_geometry() {
    local id=$1 x y w h l r t b info
    info=$(xwininfo -id "$id") || return 1
    read -r l r t b < <(frame_extents "$id") || return 1
    x=$(awk '/Absolute upper-left X/{print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/{print $4}' <<<"$info")
    w=$(awk '/Width:/{print $2}' <<<"$info")
    h=$(awk '/Height:/{print $2}' <<<"$info")
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' && echo yes || echo no; }

# A window is settled when it is shown, framed, and its outer geometry is the
# same as at the last poll (the program places it again once it knows its
# frame). settled WIN: compares with, and records, the geometry of the last call.
last_geometry=
settled() {
    local now
    [ "$(is_viewable "$1")" = yes ] || return 1
    now="$1 $(outer_geometry "$1")" || return 1
    [ "$now" = "$last_geometry" ] && return 0
    last_geometry=$now
    return 1
}

# The settled, mapped client window with the given title.
wait_window() {
    local title=$1
    settled_titled() {
        local id
        for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null || true); do
            settled "$id" && echo "$id" && return 0
        done
        return 1
    }
    poll settled_titled || fail "no window '$title'"
}

# Moves a window with xdotool and waits until the window manager has done it.
move_window() { # move_window WIN X Y
    local before
    before=$(outer_geometry "$1")
    xdotool windowmove "$1" "$2" "$3"
    moved() { [ "$(outer_geometry "$1")" != "$before" ] && settled "$1"; }
    poll moved "$1" || fail "window $1 did not move to $2 $3"
}

ini_value() { # ini_value SECTION KEY
    awk -F= -v s="[$1]" -v k="$2" '$0==s{in_s=1;next} /^\[/{in_s=0} in_s && $1==k{print $2}' "$settings_file"
}

# wait_exit [DESCRIPTION]: waits for the program's end and checks that it ended cleanly (exit code 0).
wait_exit() {
    local rc=0
    ended() { ! kill -0 "$app_pid" 2>/dev/null; }
    poll ended || fail "the program did not end"
    wait "$app_pid" || rc=$?
    app_pid=
    check "${1:-the program} ends cleanly" "$rc" 0
}

passed() {
    failed=0
    echo "${0##*/}: all checks passed"
}

client_size() { # "width height" of a client window
    xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}'
}

# Open popup menus of the program: unmanaged windows of its class, children of the
# root, that are no tooltip (the frame a watch starts with is one, for a moment).
popup_count() {
    local id n=0 rootid
    rootid=$(xwininfo -root | awk '/Window id:/{print $4}')
    for id in $(xdotool search --onlyvisible --classname orvane-tallyboard 2>/dev/null || true); do
        xwininfo -id "$id" | grep -q 'Override Redirect State: yes' || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _TOOLTIP && continue
        [ "$(xwininfo -id "$id" -tree | awk '/Parent window id:/{print $4}')" = "$rootid" ] && n=$((n + 1))
    done
    echo "$n"
}

# after_popups_change COMMAND...: runs the command, then waits until the number
# of open popup menus differs from before (a menu opened, a submenu opened, or
# the menus closed): only then does the next key reach the right menu.
after_popups_change() {
    local before
    before=$(popup_count)
    "$@"
    popups_changed() { [ "$(popup_count)" != "$before" ]; }
    poll popups_changed || fail "no menu opened or closed after: $*"
}

# Centre of MenuImg(INDEX) in a layout (0 unless given), relative to the client window.
menu_picture_centre() { # menu_picture_centre WIN INDEX [LAYOUT]
    local w h
    read -r w h < <(client_size "$1")
    awk -v w="$w" -v h="$h" -v i="$2" -v l="${3:-0}" 'BEGIN {
        split("4 2 15 28", cols); split("15 28 4 2", rows)
        cw = int(w * 15 / cols[l + 1]); ch = int(h * 15 / rows[l + 1])
        gx = int(cw / 10); gy = int(ch / 10); cardw = int(9 * cw / 10); cardh = int(9 * ch / 10)
        if (l == 0) { c = 1 + i; r = 14 } else if (l == 1) { c = i; r = 27 }
        else if (l == 2) { c = 14; r = 1 + i } else { c = 27; r = i }
        printf "%d %d\n", ((c + 1) * gx + c * cardw + cardw / 2) / 15, ((r + 1) * gy + r * cardh + cardh / 2) / 15 }'
}

click_menu_picture() { # click_menu_picture WIN INDEX [LAYOUT]: opens that picture's menu
    local x y
    read -r x y < <(menu_picture_centre "$1" "$2" "${3:-0}")
    after_popups_change xdotool mousemove --window "$1" "$x" "$y" click 1
}

# The Layout tab of an open Options dialog, the fourth.
layout_tab() { # layout_tab OPTIONS
    for _ in 1 2 3; do after_window_changes "$1" xdotool key ctrl+Tab; done
}
# A layout button on that tab, found by its accessible name wherever the dialog's layout puts it.
click_layout_button() { # click_layout_button OPTIONS LAYOUT
    local names=("Vertical" "Narrow Vertical" "Horizontal" "Narrow Horizontal") # layouts 0, 1, 2, 3
    atspi_click "${names[$2]}"
}
menu_keys() { # types menu access keys one by one, each once the menus have answered the last
    local k
    for k in "$@"; do after_popups_change xdotool key "$k"; done
}

# The program's icon docked in the tray: a window of the program's class inside trayer's panel.
tray_icon() {
    docked_icon() {
        local id
        for id in $(xdotool search --classname orvane-tallyboard 2>/dev/null || true); do
            [ "$(xwininfo -id "$id" | awk '/Width:/{print $2}')" -le 64 ] && [ "$(is_viewable "$id")" = yes ] &&
                echo "$id" && return 0
        done
        return 1
    }
    poll docked_icon
}

# Clicks on the tray icon; the right button waits for the icon's menu. Two
# clicks closer than the double-click interval (Qt's default 400 ms) are a
# double click, which the icon ignores as a user's double click: a second
# click waits until that interval has passed since the first.
last_tray_click=0
click_tray_icon() { # click_tray_icon ICON BUTTON
    while [ $(($(date +%s%N) / 1000000 - last_tray_click)) -lt 500 ]; do sleep 0.05; done
    if [ "$2" = 3 ]; then
        after_popups_change xdotool mousemove --window "$1" 8 8 click 3
    else
        xdotool mousemove --window "$1" 8 8 click "$2"
    fi
    last_tray_click=$(($(date +%s%N) / 1000000))
}

# Waits until the pixels of a window differ from a checksum taken before.
window_checksum() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
after_window_changes() { # after_window_changes WIN COMMAND...
    local win=$1 before
    shift
    before=$(window_checksum "$win")
    "$@"
    pixels_changed() { [ "$(window_checksum "$win")" != "$before" ]; }
    poll pixels_changed || fail "window $win did not change after: $*"
}

# The splash screen of a start: the program's wide window that is neither of the two given.
splash_window() { # splash_window MAIN TIP
    wide_other_window() {
        local id
        for id in $(xdotool search --onlyvisible --classname orvane-tallyboard 2>/dev/null || true); do
            [ "$id" = "$1" ] || [ "$id" = "$2" ] && continue
            [ "$(xwininfo -id "$id" | awk '/Width:/{print $2}')" -gt 300 ] && echo "$id" && return 0
        done
        return 1
    }
    poll wide_other_window "$1" "$2" || fail "no splash screen"
}

first_run_quiet() { # settings that keep the start-up windows out of the way
    mkdir -p "$(dirname "$settings_file")"
    printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\nShrinkWindow=0\n%s' "${1:-}" >"$settings_file"
}

# Reading the program as a screen reader does, over the desktop's AT-SPI bus
# (atspi.py; the system's python3, which has the GObject bindings).
atspi() { /usr/bin/python3 "$here/atspi.py" "$1" "$app_pid" "${@:2}"; }
atspi_tree() { atspi tree; }                 # "role<TAB>name" for every accessible, depth-first
atspi_names() { atspi tree | cut -f2-; }     # the name of every accessible, a line each
atspi_focus() { atspi focus; }               # the name of the accessible that has the focus
atspi_where() { atspi where "$1"; }          # atspi_where NAME: "x y width height" on the screen
atspi_do() { atspi "do" "$1"; }              # atspi_do NAME: performs its first (default) action

# until_named PATTERN: waits until the program has an accessible whose whole
# name matches the extended regular expression PATTERN. A reading of the tree
# takes longer than a poll's 50 ms, so the deadline is the same 20 s by the clock.
# A card's name as the strip says it, from its code in lower case ("10h", "qs").
declare -A rank_names=([2]=Two [3]=Three [4]=Four [5]=Five [6]=Six [7]=Seven [8]=Eight [9]=Nine [10]=Ten
    [j]=Jack [q]=Queen [k]=King [a]=Ace)
declare -A suit_names=([s]=Spades [h]=Hearts [d]=Diamonds [c]=Clubs)
card_name() { echo "${rank_names[${1%?}]} of ${suit_names[${1: -1}]}"; }
# said TEXT: the screen reader finds an accessible named exactly TEXT.
said() { until_named "$(sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$1")"; }
# shot NAME: the screen as a picture in $ORVANE_E2E_SHOTS, when it is set.
shot() { [ -z "${ORVANE_E2E_SHOTS:-}" ] || { mkdir -p "$ORVANE_E2E_SHOTS" && import -window root "$ORVANE_E2E_SHOTS/$1.png"; }; }
enter() { "$program" --play "$1" || fail "--play $1"; }
# The plays the watcher saw come to rest so far (its log, with QT_LOGGING_RULES=orvane.watch.debug=true).
rests_seen() { grep "At rest:" "$desk/app.log" | grep -vc "no play$" || true; } # plays only

# follow_card CODE BEFORE: once the card came to rest in the watcher's eyes (after
# BEFORE rests), the strip enters it by itself; where it could not name it (its
# corner unread), the user types it, as a player would, counted in typed_cards.
typed_cards=0
follow_card() {
    local code=$1 before=$2 line
    rested_since() { [ "$(rests_seen)" -gt "$before" ]; }
    poll rested_since || fail "the strip did not see the $(card_name "$code") come to rest"
    line=$(grep "At rest:" "$desk/app.log" | grep -v "no play$" | sed -n "$((before + 1))p")
    if [[ $line == *'"unknown"'* ]]; then
        enter "$code"
        typed_cards=$((typed_cards + 1))
    fi
    said "$(card_name "$code"), cleared"
}
# named_itself ALL [AT_LEAST]: how many of ALL cards the strip named itself, at least AT_LEAST.
named_itself() {
    local named=$(($1 - typed_cards))
    echo "ok - the strip named $named of $1 cards itself"
    [ "$named" -ge "${2:-0}" ] || fail "the strip named only $named of $1 cards itself"
    typed_cards=0
}

# table_looked [N]: the watcher has taken its first look at the table, or its Nth
# at a table laid out anew (its log, with QT_LOGGING_RULES=orvane.watch.debug=true):
# a card played from now on is a play.
table_looked() {
    looked() { [ "$(grep -c "The table as it is:" "$desk/app.log")" -ge "${1:-1}" ]; }
    poll looked "${1:-1}" || fail "timed out waiting for the watcher's look at the table"
}

until_named() {
    local names="" end=$(($(date +%s%N) / 1000000 + deadline_polls * 50))
    while [ $(($(date +%s%N) / 1000000)) -lt "$end" ]; do
        names=$(atspi_names 2>/dev/null || true)
        grep -Eqx -- "$1" <<<"$names" && {
            echo "ok - an accessible named '$1'"
            return 0
        }
        sleep 0.05
    done
    fail "no accessible named '$1'; the names are: $(tr '\n' '|' <<<"$names")"
}

# atspi_click NAME [BUTTON]: clicks the middle of the accessible named NAME where AT-SPI places it.
atspi_click() {
    local x y w h
    read -r x y w h < <(atspi_where "$1") || fail "no accessible named '$1' to click"
    xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click "${2:-1}"
}

# Shared by the end-to-end tests: a private headless desktop per test and a few
# helpers to find and read the program's windows.
set -euo pipefail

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
failed=1
eval "$("$root/scripts/desktop.sh" start "$desk")"

settings_file="$XDG_CONFIG_HOME/Orvane/Orvane Tallyboard v2.02.01.ini"
caption="Orvane Tallyboard v2.02.01"

fail() { echo "FAIL: $*" >&2; exit 1; }
# eventually DESCRIPTION EXPECTED COMMAND...: polls the command's output for up to 5 s.
eventually() {
    local what=$1 expected=$2 actual; shift 2
    for _ in $(seq 100); do
        actual=$("$@" 2>/dev/null || true)
        [ "$actual" = "$expected" ] && { echo "ok - $what"; return 0; }
        sleep 0.05
    done
    fail "$what: got '$actual', expected '$expected'"
}
check() { # check DESCRIPTION ACTUAL EXPECTED
    [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
    echo "ok - $1"
}

start_program() {
    "$program" >"$desk/app.log" 2>&1 &
    app_pid=$!
}

# The mapped client window with the given title.
wait_window() {
    local title=$1 id
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
            sleep 0.3 # let the window manager's frame settle
            echo "$id"; return 0
        done
        sleep 0.05
    done
    fail "no window '$title'"
}

# Outer rectangle (frame included) of a client window: "x y width height".
outer_geometry() {
    local id=$1 x y w h l r t b
    eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4}
                                      /Width:/{print "w="$2} /Height:/{print "h="$2}')"
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

ini_value() { # ini_value SECTION KEY
    awk -F= -v s="[$1]" -v k="$2" '$0==s{in_s=1;next} /^\[/{in_s=0} in_s && $1==k{print $2}' "$settings_file"
}

wait_exit() {
    for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid" || true; app_pid=; return 0; }; sleep 0.05; done
    fail "the program did not end"
}

passed() { failed=0; echo "${0##*/}: all checks passed"; }

client_size() { # "width height" of a client window
    xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}'
}

# Centre of MenuImg(INDEX) in the vertical layout, relative to the client window.
menu_picture_centre() {
    local w h
    read -r w h < <(client_size "$1")
    awk -v w="$w" -v h="$h" -v i="$2" 'BEGIN {
        cw = int(w * 15 / 4); ch = int(h * 15 / 15)
        gx = int(cw / 10); gy = int(ch / 10); cardw = int(9 * cw / 10); cardh = int(9 * ch / 10)
        c = 1 + i; r = 14
        printf "%d %d\n", ((c + 1) * gx + c * cardw + cardw / 2) / 15, ((r + 1) * gy + r * cardh + cardh / 2) / 15 }'
}

click_menu_picture() { # click_menu_picture WIN INDEX
    local x y
    read -r x y < <(menu_picture_centre "$1" "$2")
    xdotool mousemove --window "$1" "$x" "$y" click 1
    sleep 0.4
}

is_viewable() { xwininfo -id "$1" | grep -q 'IsViewable' && echo yes || echo no; }

# The program's icon docked in the tray: a window of the program's class inside trayer's panel.
tray_icon() {
    local id
    for _ in $(seq 100); do
        for id in $(xdotool search --classname orvane-tallyboard 2>/dev/null); do
            [ "$(xwininfo -id "$id" | awk '/Width:/{print $2}')" -le 64 ] && is_viewable "$id" | grep -q yes \
                && { echo "$id"; return 0; }
        done
        sleep 0.05
    done
    return 1
}

click_tray_icon() { # click_tray_icon ICON BUTTON
    xdotool mousemove --window "$1" 8 8 click "$2"
    sleep 0.5
}

first_run_quiet() { # settings that keep the start-up windows out of the way
    mkdir -p "$(dirname "$settings_file")"
    printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\nShrinkWindow=0\n%s' "${1:-}" >"$settings_file"
}

menu_keys() { # types menu access keys one by one, giving each submenu time to open
    local k
    for k in "$@"; do xdotool key "$k"; sleep 0.3; done
}

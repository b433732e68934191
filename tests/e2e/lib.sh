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

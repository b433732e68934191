#!/usr/bin/env bash
# A headless desktop for tests and for looking at the program: Xvfb, openbox,
# a tray host (trayer), a PulseAudio null sink and a D-Bus session bus with the
# AT-SPI accessibility bus and registry, each run private to one folder so that
# parallel desktops never collide.
#
#   eval "$(scripts/desktop.sh start [DIR])"   starts it and prints the variables to use
#   scripts/desktop.sh stop DIR                 stops everything started in DIR
set -euo pipefail

cmd=${1:-}
dir=${2:-}

start() {
    [ -n "$dir" ] || dir=$(mktemp -d /tmp/orvane-desktop.XXXXXX)
    mkdir -p "$dir/home" "$dir/config" "$dir/runtime"
    chmod 700 "$dir/runtime"
    local size=${ORVANE_SCREEN:-1280x1024x24}

    # -noreset: without it the server resets whenever its last client leaves,
    # and a client connecting during that reset (openbox, right after the
    # readiness probes below) loses its connection with an XIO error.
    exec 3>"$dir/displayfd"
    Xvfb -displayfd 3 -noreset -screen 0 "$size" -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/pids"
    exec 3>&-
    # Xvfb writes the display number once it accepts connections.
    wait_for "Xvfb to accept connections" 400 grep -q '^[0-9]' "$dir/displayfd"
    local display=":$(head -n1 "$dir/displayfd")"

    export DISPLAY=$display HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime
    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    echo $! >>"$dir/pids"
    wait_for "openbox to manage the screen" 400 sh -c 'xprop -root _OB_THEME 2>/dev/null | grep -q "="'

    if [ -z "${ORVANE_NO_TRAY:-}" ]; then
        trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
               --SetDockType true --SetPartialStrut true --transparent false >"$dir/trayer.log" 2>&1 &
        echo $! >>"$dir/pids"
        # Its strut in the work area shows that the panel is up and managed.
        wait_for "the tray's panel to reserve its strut" 400 work_area_below "$(echo "$size" | cut -dx -f2)"
    fi

    if command -v pulseaudio >/dev/null; then
        pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
            -L "module-native-protocol-unix socket=$dir/runtime/pulse-native auth-anonymous=1" \
            -L "module-null-sink sink_name=orvane_null" \
            --log-target=file:"$dir/pulse.log" >/dev/null 2>&1 &
        echo $! >>"$dir/pids"
        wait_for "the sound server" 400 env PULSE_SERVER="unix:$dir/runtime/pulse-native" pactl info
    fi

    # The session bus runs in a process group of its own, which it shares with
    # what it starts on demand (at-spi-bus-launcher, the accessibility bus and
    # at-spi2-registryd): stop ends the whole group, leaving nothing behind.
    local bus="unix:path=$dir/runtime/bus"
    setsid dbus-daemon --session --nofork --nopidfile --address="$bus" --print-pid=4 \
        4>"$dir/dbus.pid" >"$dir/dbus.log" 2>&1 </dev/null &
    wait_for "the session bus" 400 grep -q '^[0-9]' "$dir/dbus.pid"
    echo "-$(head -n1 "$dir/dbus.pid")" >>"$dir/pids"
    export DBUS_SESSION_BUS_ADDRESS=$bus
    unset AT_SPI_BUS_ADDRESS
    wait_for "the session bus to answer" 400 dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetId
    # Assistive technologies switched on, as a desktop's accessibility setting
    # does: Qt reads org.a11y.Status.IsEnabled (or ScreenReaderEnabled) once at
    # start and then exposes its widgets over AT-SPI. Setting it activates the
    # launcher; its bus address answering means the accessibility bus is up.
    wait_for "the accessibility bus launcher" 400 dbus-send --session --print-reply --dest=org.a11y.Bus \
        /org/a11y/bus org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true
    wait_for "the accessibility bus" 400 a11y_bus_answers
    wait_for "the accessibility registry" 400 a11y_registry_answers

    cat <<VARS
export DISPLAY=$display
export DBUS_SESSION_BUS_ADDRESS=$bus
export HOME=$dir/home
export XDG_CONFIG_HOME=$dir/config
export XDG_RUNTIME_DIR=$dir/runtime
export PULSE_SERVER=unix:$dir/runtime/pulse-native
export ORVANE_DESKTOP_DIR=$dir
VARS
}

a11y_bus() {
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' '
}
a11y_bus_answers() {
    local address
    address=$(a11y_bus) && [ -n "$address" ] &&
        dbus-send --bus="$address" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.GetId
}
# The registry is started on demand by the accessibility bus; asking it for
# the desktop's children starts it and waits for its answer.
a11y_registry_answers() {
    dbus-send --bus="$(a11y_bus)" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
        org.a11y.atspi.Accessible.GetChildren
}

work_area_below() { # work_area_below HEIGHT: is the work area shorter than HEIGHT?
    local h
    h=$(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f4)
    [ -n "$h" ] && [ "$h" -lt "$1" ]
}

# wait_for WHAT TRIES COMMAND...: runs COMMAND every 50 ms until it succeeds.
wait_for() {
    local what=$1 tries=$2
    shift 2
    for _ in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
    echo "desktop.sh: timed out waiting for $what" >&2
    return 1
}

# Stops the desktop's processes, the X server last, and waits until each is
# gone: an X server still shutting down must not release its display number
# to the next desktop while its socket is in use.
stop() {
    [ -n "$dir" ] && [ -f "$dir/pids" ] || exit 0
    local pid
    # A negative pid is a process group.
    while read -r pid; do
        kill -- "$pid" 2>/dev/null || continue
        for _ in $(seq 100); do kill -0 -- "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 -- "$pid" 2>/dev/null || true
    done < <(tac "$dir/pids")
    rm -f "$dir/pids"
}

case "$cmd" in
start) start ;;
stop) stop ;;
*) echo "usage: $0 start [DIR] | stop DIR" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# A headless desktop for tests and for looking at the program: Xvfb, openbox,
# a tray host (trayer) and a PulseAudio null sink, each run private to one
# folder so that parallel desktops never collide.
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

    exec 3>"$dir/displayfd"
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/pids"
    exec 3>&-
    for _ in $(seq 100); do [ -s "$dir/displayfd" ] && break; sleep 0.05; done
    local display=":$(head -n1 "$dir/displayfd")"

    export DISPLAY=$display HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime
    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    echo $! >>"$dir/pids"
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done

    if [ -z "${ORVANE_NO_TRAY:-}" ]; then
        trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
               --SetDockType true --SetPartialStrut true --transparent false >"$dir/trayer.log" 2>&1 &
        echo $! >>"$dir/pids"
    fi

    if command -v pulseaudio >/dev/null; then
        pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
            -L "module-native-protocol-unix socket=$dir/runtime/pulse-native auth-anonymous=1" \
            -L "module-null-sink sink_name=orvane_null" \
            --log-target=file:"$dir/pulse.log" >/dev/null 2>&1 &
        echo $! >>"$dir/pids"
        for _ in $(seq 100); do [ -S "$dir/runtime/pulse-native" ] && break; sleep 0.05; done
    fi

    cat <<VARS
export DISPLAY=$display
export HOME=$dir/home
export XDG_CONFIG_HOME=$dir/config
export XDG_RUNTIME_DIR=$dir/runtime
export PULSE_SERVER=unix:$dir/runtime/pulse-native
export ORVANE_DESKTOP_DIR=$dir
VARS
}

stop() {
    [ -n "$dir" ] && [ -f "$dir/pids" ] || exit 0
    tac "$dir/pids" | while read -r pid; do kill "$pid" 2>/dev/null || true; done
    sleep 0.2
    tac "$dir/pids" | while read -r pid; do kill -9 "$pid" 2>/dev/null || true; done
    rm -f "$dir/pids"
}

case "$cmd" in
start) start ;;
stop) stop ;;
*) echo "usage: $0 start [DIR] | stop DIR" >&2; exit 2 ;;
esac

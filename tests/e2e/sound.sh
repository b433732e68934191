#!/usr/bin/env bash
# A card click is heard on the sound server; with sounds switched off it is not.
source "$(dirname "$0")/lib.sh"

rec=$desk/rec.raw
rate=44100
rec_pid=

# Records the null sink's monitor (mono, 16 bit) until stop_recording.
start_recording() {
    : >"$rec"
    parec --latency-msec=20 -d orvane_null.monitor --raw --format=s16le --rate=$rate --channels=1 >"$rec" &
    rec_pid=$!
    until_true "the recorder to connect" sh -c 'pactl list short source-outputs | grep -q .'
}
stop_recording() {
    kill -INT "$rec_pid"
    wait "$rec_pid" 2>/dev/null || true
}
peak_db() { # peak level of the recording so far, in whole dBFS, or -inf
    sox -t raw -r $rate -e signed -b 16 -c 1 "$rec" -n stats 2>&1 | awk '/Pk lev dB/{printf "%s\n", ($4 == "-inf" ? "-inf" : int($4))}'
}
heard() {
    local p
    p=$(peak_db)
    [ "$p" != "-inf" ] && [ "$p" -gt -30 ]
}
recorded_at_least() { [ "$(stat -c %s "$rec")" -ge "$1" ]; }

mkdir -p "$(dirname "$settings_file")"
printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n' >"$settings_file"
start_program
win=$(wait_window "$caption")
start_recording
xdotool mousemove --window "$win" 20 20 click 1
until_true "the card click to be heard" heard
stop_recording
echo "ok - card click heard (peak $(peak_db) dBFS)"
wmctrl -i -c "$win"
wait_exit

printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n[Sounds]\nSoundOnOff=0\n' >"$settings_file"
start_program
win=$(wait_window "$caption")
start_recording
# The card's face changes when the click has been handled; its sound, were it
# played, would start then and last 0.27 s: listen for a whole second after.
after_window_changes "$win" xdotool mousemove --window "$win" 20 20 click 1
size=$(stat -c %s "$rec")
until_true "a second of recording after the click" recorded_at_least $((size + rate * 2))
stop_recording
level=$(peak_db)
[ "$level" = "-inf" ] || [ "$level" -lt -80 ] || fail "sound with sounds off: peak $level dBFS"
echo "ok - silent with sounds off"
wmctrl -i -c "$win"
wait_exit
passed

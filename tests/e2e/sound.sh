#!/usr/bin/env bash
# A card click is heard on the sound server; with sounds switched off it is not.
source "$(dirname "$0")/lib.sh"

# Peak level (dBFS, rounded) recorded from the null sink while clicking a card.
click_and_record() {
    local win=$1 rec=$desk/rec.raw
    parec --latency-msec=30 -d orvane_null.monitor --raw --format=s16le --rate=44100 --channels=1 >"$rec" &
    local rec_pid=$!
    sleep 0.4
    xdotool mousemove --window "$win" 20 20 click 1
    sleep 1
    sleep 0.3; kill -INT "$rec_pid"; wait "$rec_pid" 2>/dev/null || true
    sox -t raw -r 44100 -e signed -b 16 -c 1 "$rec" -n stats 2>&1 | awk '/Pk lev dB/{printf "%d\n", $4}'
}

mkdir -p "$(dirname "$settings_file")"
printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n' >"$settings_file"
start_program
win=$(wait_window "$caption")
sleep 0.5
level=$(click_and_record "$win")
[ "$level" -gt -30 ] || fail "card click not heard: peak $level dBFS"
echo "ok - card click heard (peak $level dBFS)"
wmctrl -i -c "$win"
wait_exit

printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\n[Sounds]\nSoundOnOff=0\n' >"$settings_file"
start_program
win=$(wait_window "$caption")
sleep 0.5
level=$(click_and_record "$win")
[ "$level" = "-inf" ] || [ "$level" -lt -80 ] 2>/dev/null || fail "sound with sounds off: peak $level dBFS"
echo "ok - silent with sounds off"
wmctrl -i -c "$win"
wait_exit
passed

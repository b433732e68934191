#!/usr/bin/env bash
# A left click over a card to the first sample of the card sound at the sound
# server (read live from the null sink's monitor). Median of N clicks (default 15).
#   bench/soundlatency.sh BUILD_DIR [N]
source "$(dirname "$0")/desktop.sh"
printf '[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\nShrinkWindow=0\n[Sounds]\nSoundEffectOnOff3=0\n' >"$settings"
"$build/orvane-tallyboard" >/dev/null 2>&1 &
app=$!
win=$(xdotool search --sync --onlyvisible --name "^$caption\$")
sleep 1

/usr/bin/python3 - "$win" "$runs" <<'PY'
import os, statistics, struct, subprocess, sys, time

win, runs = sys.argv[1], int(sys.argv[2])
rec = subprocess.Popen(['parec', '--latency-msec=2', '-d', 'orvane_null.monitor', '--raw',
                        '--format=s16le', '--rate=48000', '--channels=1'], stdout=subprocess.PIPE)
fd = rec.stdout.fileno()

def drain(seconds):
    """Reads the monitor for a while; returns the arrival time of the first loud chunk."""
    end = time.monotonic() + seconds
    first = None
    while time.monotonic() < end:
        chunk = os.read(fd, 192)
        now = time.monotonic()
        samples = struct.unpack('<%dh' % (len(chunk) // 2), chunk[: len(chunk) // 2 * 2])
        if first is None and any(abs(s) > 300 for s in samples):
            first = now
    return first

drain(0.5)
latencies = []
for _ in range(runs):
    subprocess.run(['xdotool', 'mousemove', '--window', win, '20', '20'])
    drain(0.3)
    click = time.monotonic()
    subprocess.Popen(['xdotool', 'click', '1'])
    heard = drain(0.7)
    if heard is not None:
        latencies.append((heard - click) * 1000)
rec.kill()
print('click to first card-sound sample at the server: median %.0f ms over %d clicks (min %.0f, max %.0f)'
      % (statistics.median(latencies), len(latencies), min(latencies), max(latencies)))
PY
kill "$app"

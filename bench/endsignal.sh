#!/usr/bin/env bash
# SIGTERM to the strip's end, with the start's splash screen and tip of the day
# open (nested windows, the splash's sound playing) against the strip alone, the
# two taking turns round by round; each run must end with 0. Medians of N rounds
# (default 9) and their ratio.
#   bench/endsignal.sh BUILD_DIR [N]
source "$(dirname "$0")/desktop.sh"

/usr/bin/python3 - "$build/orvane-tallyboard" "$runs" "$settings" "$caption" <<'PY'
import signal, statistics, subprocess, sys, threading, time

program, runs, settings, caption = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]


def shown(name):
    found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', name], capture_output=True, text=True)
    return found.returncode == 0 and found.stdout.strip() != ''


def ended_after_term(windows):
    with open(settings, 'w') as f:
        f.write('[SystemSettings]\nSplashOnOff=%d\nTipsOnOff=%d\n' % (windows, windows))
    strip = subprocess.Popen([program])
    wanted = 'Tip of The Day' if windows else caption
    end = time.monotonic() + 20
    while not shown(wanted):
        if time.monotonic() > end:
            strip.kill()
            raise SystemExit('gave up waiting for ' + wanted)
        time.sleep(0.01)
    # A blocking wait, not wait(timeout), which polls in steps of up to 50 ms.
    stuck = threading.Timer(20, strip.kill)
    stuck.start()
    start = time.monotonic()
    strip.send_signal(signal.SIGTERM)
    code = strip.wait()
    elapsed = (time.monotonic() - start) * 1000
    stuck.cancel()
    if code == -signal.SIGKILL:
        raise SystemExit('still running 20 s after SIGTERM')
    if code != 0:
        raise SystemExit('ended with %d' % code)
    return elapsed


times = {1: [], 0: []}
for _ in range(runs):
    for windows in (1, 0):
        times[windows].append(ended_after_term(windows))
alone, opened = statistics.median(times[0]), statistics.median(times[1])
print('SIGTERM to the end, strip alone:             %7.1f ms (runs %.1f to %.1f)' % (alone, min(times[0]), max(times[0])))
print('SIGTERM to the end, splash and tip open:     %7.1f ms (runs %.1f to %.1f)' % (opened, min(times[1]), max(times[1])))
print('ratio %.2f, medians of %d alternating runs' % (opened / alone, runs))
PY

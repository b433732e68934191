#!/usr/bin/env bash
# A close request to the strip gone from the screen (unmapped or destroyed), on a
# headless desktop: by the close box (the window manager's close, as wmctrl -c
# asks it) and by Exit in the tray icon's menu, with the sounds on and off and
# the shrinking close off. N rounds (default 5), the four ways alternating within
# each round; medians.
#
# The reference is the exit sound itself, read live from the sound server's
# null sink: when its first sample reaches the server, and when it ends there
# (its start plus the file's length). The strip must be gone within 0.3 s of
# that end (of the request, with the sounds off). Reading the monitor keeps the
# null sink rendering in small steps, as a sound card plays; left idle, a null
# sink has rendered up to 2 s of silence ahead and starts any new stream that
# much later (pacat too): ORVANE_BENCH_IDLE_SINK=1 measures that way, without
# the reference.
#   bench/close.sh BUILD_DIR [N]
# ORVANE_BENCH_LOGS=DIR keeps each run's orvane.close trace there.
source "$(dirname "$0")/desktop.sh"

/usr/bin/python3 - "$build/orvane-tallyboard" "$runs" "$settings" "$root/data/media/close.wav" \
    "${ORVANE_BENCH_LOGS:-}" "$caption" <<'PY'
import os, statistics, struct, subprocess, sys, tempfile, threading, time, wave

program, runs, settings, close_wav, logs, caption = sys.argv[1], int(sys.argv[2]), *sys.argv[3:7]
with wave.open(close_wav) as w:
    sound_ms = w.getnframes() * 1000 / w.getframerate()
# Each run's log, read to know when the sound output has loaded: under the chosen
# folder, else a temporary one.
logs = logs or tempfile.mkdtemp(prefix='orvane-close-')
os.makedirs(logs, exist_ok=True)


def run(*args):
    return subprocess.run(args, capture_output=True, text=True).stdout


def viewable(win):
    return 'IsViewable' in run('xwininfo', '-id', win)


def until(what, check, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = check()
        if found:
            return found
        time.sleep(0.01)
    raise SystemExit('gave up waiting for ' + what)


def tray_icon():
    for win in run('xdotool', 'search', '--classname', 'orvane-tallyboard').split():
        info = run('xwininfo', '-id', win)
        width = [int(line.split()[1]) for line in info.splitlines() if line.strip().startswith('Width:')]
        if width and width[0] <= 64 and 'IsViewable' in info:
            return win
    return None


def popup_open():
    for win in run('xdotool', 'search', '--onlyvisible', '--classname', 'orvane-tallyboard').split():
        if 'Override Redirect State: yes' in run('xwininfo', '-id', win):
            return True
    return False


class Monitor:
    """Reads the null sink's monitor; notes when loud samples arrive."""

    def __init__(self):
        self.rec = subprocess.Popen(['parec', '--latency-msec=2', '-d', 'orvane_null.monitor', '--raw',
                                     '--format=s16le', '--rate=48000', '--channels=1'], stdout=subprocess.PIPE)
        self.first = self.last = None
        self.listening = False
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        fd = self.rec.stdout.fileno()
        while True:
            chunk = os.read(fd, 192)
            if not chunk:
                return
            now = time.monotonic()
            samples = struct.unpack('<%dh' % (len(chunk) // 2), chunk[: len(chunk) // 2 * 2])
            if self.listening and any(abs(s) > 300 for s in samples):
                self.first = self.first or now
                self.last = now

    def listen(self):
        self.first = self.last = None
        self.listening = True


class NoMonitor:
    first = last = None
    listening = False

    def listen(self):
        pass


idle_sink = bool(os.environ.get('ORVANE_BENCH_IDLE_SINK'))
monitor = NoMonitor() if idle_sink else Monitor()


def measure(way, sound, number):
    with open(settings, 'w') as f:
        f.write('[SystemSettings]\nSplashOnOff=0\nTipsOnOff=0\nShrinkWindow=0\nSystrayIconOnOff=1\n'
                '[Sounds]\nSoundOnOff=%d\n' % (1 if sound else 0))
    env = dict(os.environ,
               QT_LOGGING_RULES='orvane.close.debug=true;orvane.sound.debug=true;orvane.startup.debug=true')
    log_path = os.path.join(logs, '%s-%s-%d.log' % (way, 'on' if sound else 'off', number))
    log = open(log_path, 'w')
    app = subprocess.Popen([program], stdout=log, stderr=subprocess.STDOUT, env=env)
    win = until('the strip', lambda: run('xdotool', 'search', '--onlyvisible', '--name', '^%s$' % caption).split())[0]
    icon = until('the tray icon', tray_icon)
    # The sound output module loads once the strip is drawn; the program says when.
    until('the sound output', lambda: 'sound output loaded' in open(log_path).read())
    if way == 'tray':
        subprocess.run(['xdotool', 'mousemove', '--window', icon, '8', '8', 'click', '3'])
        until('the tray menu', popup_open)
        monitor.listen()
        start = time.monotonic()
        subprocess.run(['xdotool', 'key', 'e'])
    else:
        monitor.listen()
        start = time.monotonic()
        subprocess.run(['wmctrl', '-i', '-c', win])
    while viewable(win):
        time.sleep(0.002)
    gone = time.monotonic()
    status = app.wait(timeout=30)
    if status != 0:
        crashes.append('%s, sounds %s, run %d: status %d' % (way, 'on' if sound else 'off', number, status))
    time.sleep(0.3)  # the monitor's last chunks
    monitor.listening = False
    heard = (monitor.first - start) * 1000 if monitor.first else None
    return (gone - start) * 1000, heard


results = {}
crashes = []
for number in range(1, runs + 1):
    for way in ('closebox', 'tray'):
        for sound in (True, False):
            results.setdefault((way, sound), []).append(measure(way, sound, number))
if not idle_sink:
    monitor.rec.kill()

med = statistics.median
print('exit sound close.wav: %.0f ms; medians of %d runs, from the close request%s:'
      % (sound_ms, runs, ' (the null sink left idle)' if idle_sink else ''))
for way in ('closebox', 'tray'):
    on, off = results[(way, True)], results[(way, False)]
    heard = [h for _, h in on if h is not None]
    if heard:
        after_end = [g - (h + sound_ms) for g, h in on if h is not None]
        print('  %-8s sounds on:  gone %5.0f ms; sound starts at the server %4.0f ms, ends %5.0f ms;'
              ' gone %+4.0f ms after its end (ratio gone/end %.2f)'
              % (way, med(g for g, _ in on), med(heard), med(heard) + sound_ms, med(after_end),
                 med(g / (h + sound_ms) for g, h in on if h is not None)))
    else:
        print('  %-8s sounds on:  gone %5.0f ms (ratio %.2f to the sound\'s length)%s'
              % (way, med(g for g, _ in on), med(g for g, _ in on) / sound_ms,
                 '' if idle_sink else '; no sound reached the server'))
    print('  %-8s sounds off: gone %5.0f ms' % (way, med(g for g, _ in off)))
    print('           runs on: %s | off: %s' % (' '.join('%.0f' % g for g, _ in on), ' '.join('%.0f' % g for g, _ in off)))
if crashes:
    print('runs that did not end with status 0: ' + '; '.join(crashes))
PY

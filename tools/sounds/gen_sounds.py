#!/usr/bin/env python3
"""Synthesise the Orvane Tallyboard sound effects.

Usage:
    python3 tools/sounds/gen_sounds.py [OUTPUT_DIR]

OUTPUT_DIR defaults to the repository's data/media/. Only the Python 3
standard library is needed; the output is deterministic (fixed seed).
Writes splash.wav, button.wav, check.wav, close.wav, card.wav and
shuffle.wav as 16-bit mono PCM at 44100 Hz.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 44100
PEAK_DBFS = -3.0
# The player drops roughly the last 110 ms, so keep a safe margin of zeros.
TAIL_SILENCE = 0.18
FADE_IN = 0.003

SEED = 20240601


def n_samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def mix_into(buf, src, offset_s, gain=1.0):
    start = n_samples(offset_s)
    need = start + len(src)
    if need > len(buf):
        buf.extend([0.0] * (need - len(buf)))
    for i, v in enumerate(src):
        buf[start + i] += v * gain
    return buf


def note(freq, dur, tau, partials=((1, 1.0), (2, 0.3), (3, 0.12)),
         attack=0.006):
    """Sine partials with per-partial exponential decay.

    Upper partials decay faster, as on struck or plucked instruments.
    """
    out = []
    n = n_samples(dur)
    att = max(1, n_samples(attack))
    for i in range(n):
        t = i / RATE
        v = 0.0
        for mult, amp in partials:
            v += amp * math.exp(-t * mult / tau) * \
                math.sin(2 * math.pi * freq * mult * t)
        # Raised-cosine attack avoids a click at onset.
        if i < att:
            v *= 0.5 - 0.5 * math.cos(math.pi * i / att)
        out.append(v)
    return out


class Biquad:
    """RBJ band-pass (constant 0 dB peak gain)."""

    def __init__(self, f0, q):
        w0 = 2 * math.pi * f0 / RATE
        alpha = math.sin(w0) / (2 * q)
        a0 = 1 + alpha
        self.b0 = alpha / a0
        self.b1 = 0.0
        self.b2 = -alpha / a0
        self.a1 = -2 * math.cos(w0) / a0
        self.a2 = (1 - alpha) / a0
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def __call__(self, x):
        y = (self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2
             - self.a1 * self.y1 - self.a2 * self.y2)
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def flick(rng, dur=0.06, centre=2600.0, q=1.1, tau=0.012, body=0.0):
    """Band-passed noise burst: the snap of a card edge."""
    bp = Biquad(centre, q)
    bp2 = Biquad(centre * 1.05, q)  # second stage steepens the skirts
    out = []
    n = n_samples(dur)
    att = n_samples(0.0015)
    for i in range(n):
        t = i / RATE
        env = math.exp(-t / tau)
        if i < att:
            env *= i / att
        v = bp2(bp(rng.uniform(-1.0, 1.0))) * env
        if body:
            # A faint low knock gives the snap some weight.
            v += body * math.exp(-t / (tau * 0.8)) * \
                math.sin(2 * math.pi * 180 * t) * (min(1.0, i / max(1, att)))
        out.append(v)
    return out


def fade_out(buf, seconds):
    n = min(len(buf), n_samples(seconds))
    for k in range(n):
        i = len(buf) - n + k
        buf[i] *= 0.5 + 0.5 * math.cos(math.pi * (k + 1) / n)
    return buf


def finish(buf, fade_out_s):
    """Fade in/out, normalise to the target peak and append digital silence."""
    fade_out(buf, fade_out_s)
    att = n_samples(FADE_IN)
    for i in range(min(att, len(buf))):
        buf[i] *= i / att
    peak = max(abs(v) for v in buf) or 1.0
    target = 10 ** (PEAK_DBFS / 20.0)
    scaled = [v * target / peak for v in buf]
    return scaled + silence(TAIL_SILENCE)


def write_wav(path, buf):
    frames = bytearray()
    for v in buf:
        s = int(round(v * 32767))
        # Stay strictly inside full scale.
        s = max(-32766, min(32766, s))
        frames += struct.pack('<h', s)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def make_splash():
    # Rising major arpeggio, C5 E5 G5 C6.
    buf = []
    freqs = [523.25, 659.26, 783.99, 1046.50]
    for k, f in enumerate(freqs):
        tau = 0.45 if k == len(freqs) - 1 else 0.3
        mix_into(buf, note(f, 1.2 - 0.09 * k, tau), 0.09 * k,
                 gain=0.8 if k < 3 else 0.9)
    return finish(buf[:n_samples(1.2)], 0.25)


def make_close():
    # Falling farewell, G5 E5 C5, with a softer, longer last note.
    buf = []
    freqs = [783.99, 659.26, 523.25]
    for k, f in enumerate(freqs):
        tau = 0.5 if k == len(freqs) - 1 else 0.3
        mix_into(buf, note(f, 1.6 - 0.16 * k, tau), 0.16 * k, gain=0.85)
    return finish(buf[:n_samples(1.6)], 0.35)


def make_button():
    # Short muted tick: a quickly damped tone plus a breath of noise.
    rng = random.Random(SEED + 1)
    buf = note(1200.0, 0.05, 0.018,
               partials=((1, 1.0), (2.0, 0.25)), attack=0.002)
    mix_into(buf, flick(rng, dur=0.03, centre=3000.0, q=0.9, tau=0.004),
             0.0, gain=0.6)
    return finish(buf, 0.015)


def make_check():
    # Lighter and higher than the button.
    rng = random.Random(SEED + 2)
    buf = note(2400.0, 0.035, 0.010,
               partials=((1, 1.0), (2.0, 0.15)), attack=0.0015)
    mix_into(buf, flick(rng, dur=0.02, centre=5000.0, q=1.0, tau=0.0025),
             0.0, gain=0.4)
    return finish(buf, 0.01)


def make_card():
    rng = random.Random(SEED + 3)
    buf = flick(rng, dur=0.09, centre=2400.0, q=0.9, tau=0.014, body=0.25)
    return finish(buf, 0.02)


def make_shuffle():
    # Riffle: many flicks that speed up then thin out, with jittered pitch.
    rng = random.Random(SEED + 4)
    buf = []
    t = 0.0
    count = 22
    for k in range(count):
        x = k / (count - 1)
        # Swell early, then trail off as the last cards fall.
        gain = (0.4 + 0.6 * math.sin(math.pi * (0.15 + 0.85 * x))) \
            * rng.uniform(0.8, 1.0)
        centre = rng.uniform(2000.0, 3600.0)
        mix_into(buf, flick(rng, dur=0.05, centre=centre, q=1.2,
                            tau=rng.uniform(0.006, 0.010)), t, gain=gain)
        # Gaps shrink in the middle of the riffle, widen at the end.
        t += 0.018 + 0.012 * abs(x - 0.45) * 2 + rng.uniform(-0.002, 0.003)
    return finish(buf[:n_samples(0.52)], 0.04)


SOUNDS = {
    'splash.wav': make_splash,
    'button.wav': make_button,
    'check.wav': make_check,
    'close.wav': make_close,
    'card.wav': make_card,
    'shuffle.wav': make_shuffle,
}


def main(argv):
    if len(argv) > 2:
        sys.stderr.write('usage: gen_sounds.py [OUTPUT_DIR]\n')
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else \
        os.path.join(here, os.pardir, os.pardir, 'data', 'media')
    out_dir = os.path.normpath(out_dir)
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SOUNDS.items():
        path = os.path.join(out_dir, name)
        buf = make()
        write_wav(path, buf)
        print('%-12s %.3f s' % (name, len(buf) / RATE))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Builds the reader's samples from the rendered faces (render_decks.py first).

Training samples: each card of a deck at widths 44-172 px, over a felt, with
what screens do to it (a second scaling by nearest/bilinear/area/cubic, blur,
JPEG, a box off by 0-2 px, colour and brightness, a neighbour's edge, a card
lying over the face away from the index), half of them turned 180 degrees
(the bottom-right index read upside up). Plus "none" samples: backs, bare felt,
a corner covered by another card, the middle of a face, a box far off the
card, and the bottom-right index left upside down.

Each deck's samples are kept as WORK/samples/DECK.npz (8-bit corners at the
input size, before the stretch) so training sets are put together by deck.

    tools/cardreader/dataset.py [--per-card 24] [--only NAME,...]
"""

import argparse
import json
import os
import sys

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardindex as C  # noqa: E402
import decks as D  # noqa: E402

NONE_RANK = len(C.RANKS)
NONE_SUIT = len(C.SUITS)
NONE_KINDS = ["back", "felt", "covered", "middle", "far", "upside"]
NONE_WEIGHTS = np.array([3, 2, 6, 4, 4, 4], np.float64)

_faces = {}


def faces(deck_name):
    """BGRA faces (and back, if any) of a rendered deck."""
    if deck_name not in _faces:
        folder = os.path.join(D.work_dir(), "faces", deck_name)
        got = {}
        for code in D.CODES + ["back"]:
            p = os.path.join(folder, code + ".png")
            if os.path.exists(p):
                im = cv2.imread(p, cv2.IMREAD_UNCHANGED)
                if im.ndim == 3 and im.shape[2] == 3:
                    im = cv2.cvtColor(im, cv2.COLOR_BGR2BGRA)
                got[code] = im
        _faces[deck_name] = got
    return _faces[deck_name]


def usable_decks(roles=("train",)):
    manifest = json.load(open(os.path.join(D.work_dir(), "faces", "manifest.json")))
    return [d for d in D.DECKS if d["role"] in roles and manifest.get(d["name"], {}).get("ok")]


def readable(deck, code):
    return code[:-1] not in deck.get("no_index", [])


# --- pictures -------------------------------------------------------------

def felt(h, w, rng):
    kind = rng.choice(["green", "green", "light", "texture", "grey", "dark"])
    if kind == "green":
        base = np.array([rng.uniform(20, 80), rng.uniform(80, 150), rng.uniform(20, 70)])
    elif kind == "light":
        base = rng.uniform(190, 250, 3)
    elif kind == "grey":
        base = np.full(3, rng.uniform(120, 200))
    elif kind == "dark":
        base = rng.uniform(0, 90, 3)
    else:
        base = rng.uniform(30, 200, 3)
    img = np.empty((h, w, 3), np.float32)
    img[:] = base[::-1]  # BGR
    if kind == "texture":
        small = rng.normal(0, 25, (max(2, h // 8), max(2, w // 8), 1)).astype(np.float32)
        img += cv2.resize(small, (w, h), interpolation=cv2.INTER_CUBIC)[..., None]
    img += rng.normal(0, rng.uniform(0, 8), (h, w, 1)).astype(np.float32)
    return np.clip(img, 0, 255).astype(np.uint8)


def scale(face, w, rng):
    """The face at width w as a game draws it, sometimes scaled once more by the screen."""
    h0, w0 = face.shape[:2]
    h = max(2, int(round(w * h0 / w0)))
    s = rng.choice([1.0, 1.0, 1.0, 1.25, 1.5, 2.0, 0.8])
    if s == 1.0:
        return cv2.resize(face, (w, h), interpolation=cv2.INTER_AREA)
    w1 = max(8, int(round(w / s)))
    h1 = max(8, int(round(w1 * h0 / w0)))
    mid = cv2.resize(face, (w1, h1), interpolation=cv2.INTER_AREA)
    interp = rng.choice([cv2.INTER_NEAREST, cv2.INTER_LINEAR, cv2.INTER_AREA, cv2.INTER_CUBIC])
    return cv2.resize(mid, (w, h), interpolation=interp)


def paste(canvas, img, x, y):
    """Alpha-blends BGRA img onto BGR canvas at (x, y), clipped."""
    H, W = canvas.shape[:2]
    h, w = img.shape[:2]
    x0, y0, x1, y1 = max(x, 0), max(y, 0), min(x + w, W), min(y + h, H)
    if x0 >= x1 or y0 >= y1:
        return
    part = img[y0 - y:y1 - y, x0 - x:x1 - x].astype(np.float32)
    a = part[..., 3:4] / 255.0
    dst = canvas[y0:y1, x0:x1].astype(np.float32)
    canvas[y0:y1, x0:x1] = np.clip(part[..., :3] * a + dst * (1 - a), 0, 255).astype(np.uint8)


def damage(img, rng, strength=1.0):
    out = img.astype(np.float32)
    gain = 1 + rng.uniform(-0.15, 0.15, 3) * strength
    out = out * gain[None, None, :] + rng.uniform(-20, 20) * strength
    if rng.random() < 0.3 * strength:
        g = rng.uniform(0.7, 1.4)
        out = 255 * (np.clip(out, 0, 255) / 255) ** g
    out = np.clip(out, 0, 255).astype(np.uint8)
    if rng.random() < 0.3 * strength:
        out = cv2.GaussianBlur(out, (0, 0), rng.uniform(0.3, 0.8))
    if rng.random() < 0.2 * strength:
        noise = rng.normal(0, rng.uniform(2, 6), out.shape)
        out = np.clip(out + noise, 0, 255).astype(np.uint8)
    if rng.random() < 0.5 * strength:
        q = int(rng.uniform(35, 95))
        ok, enc = cv2.imencode(".jpg", out, [cv2.IMWRITE_JPEG_QUALITY, q])
        out = cv2.imdecode(enc, cv2.IMREAD_COLOR)
    return out


def random_face(rng, pool):
    deck = pool[rng.integers(len(pool))]
    fs = faces(deck)
    code = D.CODES[rng.integers(52)]
    f = fs[code]
    return cv2.rotate(f, cv2.ROTATE_180) if rng.random() < 0.5 else f


def scene(card, w, rng, pool, kind, strength=1.0):
    """A felt with the card at (m, m); returns (canvas, m, card h).

    Only boxes that wander off the card need a wide margin."""
    h = card.shape[0]
    m = w + 4 if kind in ("middle", "far", "felt") else 6
    canvas = felt(h + 2 * m, w + 2 * m, rng)
    if rng.random() < 0.3 * strength:
        # a neighbour just beside or under the card's left or top edge
        other = scale(random_face(rng, pool), w, rng)
        g = int(rng.integers(-4, 4))
        if rng.random() < 0.5:
            paste(canvas, other, m - w + g, m + int(rng.integers(-h // 3, h // 3)))
        else:
            paste(canvas, other, m + int(rng.integers(-w // 3, w // 3)), m - other.shape[0] + g)
    paste(canvas, card, m, m)
    if kind in ("covered", "covered2"):
        other = scale(random_face(rng, pool), w, rng)
        oh = other.shape[0]
        if rng.random() < 0.5:
            ox = int(-w + rng.uniform(0.2, 0.7) * w)
            oy = int(rng.uniform(0.45 * w - oh, 0))
        else:
            oy = int(-oh + rng.uniform(0.38, 0.9) * w)
            ox = int(rng.uniform(-0.5, 0.05) * w)
        paste(canvas, other, m + ox, m + oy)
        if kind == "covered2":
            # the bottom-right index under a card too, mirrored through the middle
            other = scale(random_face(rng, pool), w, rng)
            paste(canvas, other, m + w - ox - other.shape[1], m + h - oy - other.shape[0])
    elif kind in ("card", "back") and rng.random() < 0.2 * strength:
        # a card lying over the face, clear of the index
        other = scale(random_face(rng, pool), w, rng)
        if rng.random() < 0.5:
            ox, oy = rng.uniform(0.22, 0.9) * w, rng.uniform(-0.8, 0.8) * h
        else:
            ox, oy = rng.uniform(-0.8, 0.8) * w, rng.uniform(0.47 * w, 0.9 * h)
        paste(canvas, other, m + int(ox), m + int(oy))
    return canvas, m, h


def box_of(canvas, x, y, w, h):
    H, W = canvas.shape[:2]
    x, y = max(0, x), max(0, y)
    return canvas[y:min(H, y + h), x:min(W, x + w)]


def jitter(rng, w):
    lim = 2 if w >= 60 else 1
    return [int(v) for v in rng.integers(-lim, lim + 1, 4)]


_turn_ok = {}


def turn_ok(deck_name, code):
    """Whether the card's bottom-right corner, turned, shows the top-left index.

    Some decks print the bottom-right index upright (KDE's ancient egyptians),
    or none there, or another picture: a turned card of those is no sample of
    its own index (an upright 6 turned looks like a 9)."""
    key = (deck_name, code)
    if key not in _turn_ok:
        f = faces(deck_name)[code]
        w = 120
        s = cv2.resize(f, (w, int(round(w * f.shape[0] / f.shape[1]))), interpolation=cv2.INTER_AREA)
        a = s[..., 3:4] / 255.0
        box = (s[..., :3] * a + np.array([40, 120, 40]) * (1 - a)).astype(np.uint8)
        corner, size = C.DEFAULT["corner"], C.DEFAULT["input"]
        tl = C.stretch(C.corner_grey(box, corner, size))
        br = C.stretch(C.corner_grey(box, corner, size, bottom_right=True))
        _turn_ok[key] = float(np.abs(tl - br).mean()) < 0.06
    return _turn_ok[key]


def make_box(deck_name, code, w, rng, pool, kind="card", strength=1.0, turn=True):
    """A card box as the watcher would cut it; kind 'card' or one of NONE_KINDS.

    turn: a card may lie turned by 180 degrees (then its bottom-right index is
    what the top-left corner shows), where the deck prints that index so."""
    fs = faces(deck_name)
    face = fs["back"] if kind == "back" else fs[code]
    if kind == "card":
        turn = turn and turn_ok(deck_name, code)
    if turn and kind != "upside" and rng.random() < 0.5:
        face = cv2.rotate(face, cv2.ROTATE_180)
    card = scale(face, w, rng)
    canvas, m, h = scene(card, w, rng, pool, kind, strength)
    if kind == "felt":
        canvas, _, _ = scene(np.zeros((h, w, 4), np.uint8), w, rng, pool, kind, strength)
    canvas = damage(canvas, rng, strength)
    dx, dy, dw, dh = jitter(rng, w)
    if kind == "middle":
        if rng.random() < 0.5:
            dx, dy = int(rng.uniform(0.25, 0.75) * w), int(rng.uniform(0, 0.6) * h)
        else:
            dx, dy = int(rng.uniform(0, 0.6) * w), int(rng.uniform(0.3, 0.6) * h)
    elif kind == "far":
        if rng.random() < 0.5:
            dx, dy = int(rng.uniform(-0.9, -0.12) * w), int(rng.uniform(-0.3, 0.3) * h)
        else:
            dx, dy = int(rng.uniform(-0.3, 0.3) * w), int(rng.uniform(-0.9, -0.12) * w)
    elif kind == "upside":
        cw, ch = C.corner_size(w, h, C.DEFAULT["corner"])
        dx, dy = w - cw + dx, h - ch + dy
    return box_of(canvas, m + dx, m + dy, w + dw, h + dh)


def random_width(rng):
    # log-uniform over 44-172 px, so small cards are not starved
    return int(round(np.exp(rng.uniform(np.log(44), np.log(172)))))


def build_deck(deck, pool, per_card, seed, contract):
    rng = np.random.default_rng(seed)
    name = deck["name"]
    xs, ranks, suits, widths = [], [], [], []
    fs = faces(name)

    def add(box, rank, suit, w, bottom_right=False):
        xs.append(C.corner_grey(box, contract["corner"], contract["input"], bottom_right))
        ranks.append(rank)
        suits.append(suit)
        widths.append(w)

    for code in D.CODES:
        if not readable(deck, code):
            continue
        r, s = C.RANKS.index(code[:-1]), C.SUITS.index(code[-1])
        for _ in range(per_card):
            w = random_width(rng)
            add(make_box(name, code, w, rng, pool), r, s, w)
    n_none = max(1, len(xs) // 3)
    kinds = rng.choice(len(NONE_KINDS), n_none, p=NONE_WEIGHTS / NONE_WEIGHTS.sum())
    for k in kinds:
        kind = NONE_KINDS[k]
        if kind == "back" and "back" not in fs:
            kind = "covered"
        code = D.CODES[rng.integers(52)]
        w = random_width(rng)
        add(make_box(name, code, w, rng, pool, kind), NONE_RANK, NONE_SUIT, w)
    return dict(x=np.stack(xs), rank=np.array(ranks, np.int64), suit=np.array(suits, np.int64),
                width=np.array(widths, np.int16))


def samples_path(name):
    return os.path.join(D.work_dir(), "samples", name + ".npz")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--per-card", type=int, default=24)
    ap.add_argument("--only", default="")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--part", default="0/1", help="K/N: build every Nth deck from the Kth")
    ap.add_argument("--keep", action="store_true", help="keep samples already built")
    args = ap.parse_args()
    contract = C.load_contract()
    decks = usable_decks()
    pool = [d["name"] for d in decks]
    only = set(filter(None, args.only.split(",")))
    os.makedirs(os.path.join(D.work_dir(), "samples"), exist_ok=True)
    k, n = map(int, args.part.split("/"))
    for i, deck in enumerate(decks):
        if only and deck["name"] not in only:
            continue
        if i % n != k or (args.keep and os.path.exists(samples_path(deck["name"]))):
            continue
        got = build_deck(deck, pool, args.per_card, args.seed * 1000 + i, contract)
        np.savez_compressed(samples_path(deck["name"]), **got)
        print(f"{deck['name']:32s} {len(got['x'])} samples", flush=True)


if __name__ == "__main__":
    main()

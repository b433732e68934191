#!/usr/bin/python3
"""Writes tests/data/reader/: held-out card boxes and what the shipped model reads on them.

The deck is KDE's svg-standard, which the shipped model never saw. Each of its
52 faces is drawn by Qt's SVG renderer straight at 50 and 120 px wide (as the
test table draws it), flattened onto white so no alpha is left to interpret,
and saved as CODE-WIDTH.png. A few boxes that must read unknown are added as
none-*.png. expected.txt gives the cv2.dnn read of each file.

    tools/cardreader/make_fixtures.py            # pictures and expected.txt
    tools/cardreader/make_fixtures.py --expected # expected.txt only (new model)
"""

import argparse
import hashlib
import os
import subprocess
import sys

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardindex as C  # noqa: E402
import decks as D  # noqa: E402
import render_decks as R  # noqa: E402

OUT = os.path.join(C.REPO, "tests", "data", "reader")
DECK = "kde-standard"
WIDTHS = [50, 120]


def flatten(bgra, bg=(255, 255, 255)):
    a = bgra[..., 3:4].astype(np.float32) / 255
    out = bgra[..., :3].astype(np.float32) * a + np.array(bg, np.float32) * (1 - a)
    return np.clip(out + 0.5, 0, 255).astype(np.uint8)


def paste(canvas, bgra, x, y):
    H, W = canvas.shape[:2]
    h, w = bgra.shape[:2]
    x0, y0, x1, y1 = max(x, 0), max(y, 0), min(x + w, W), min(y + h, H)
    part = bgra[y0 - y:y1 - y, x0 - x:x1 - x].astype(np.float32)
    a = part[..., 3:4] / 255
    dst = canvas[y0:y1, x0:x1].astype(np.float32)
    canvas[y0:y1, x0:x1] = np.clip(part[..., :3] * a + dst * (1 - a) + 0.5, 0, 255).astype(np.uint8)


def write_png(path, img):
    cv2.imwrite(path, img, [cv2.IMWRITE_PNG_COMPRESSION, 9])


def make_pictures(work):
    tool = R.build_tool(work)
    deck = D.by_name(DECK)
    os.makedirs(OUT, exist_ok=True)
    drawn = {}
    for w in WIDTHS:
        folder = os.path.join(work, "fixtures", str(w))
        subprocess.run([tool, "--width", str(w), "--out", folder, deck["path"]], check=True,
                       stdout=subprocess.DEVNULL)
        drawn[w] = {c: cv2.imread(os.path.join(folder, c + ".png"), cv2.IMREAD_UNCHANGED)
                    for c in D.CODES + ["back"]}
        for code in D.CODES:
            write_png(os.path.join(OUT, f"{code}-{w}.png"), flatten(drawn[w][code]))
        write_png(os.path.join(OUT, f"none-back-{w}.png"), flatten(drawn[w]["back"]))
    # both index corners under other cards' backs
    f = drawn[120]
    face = f["KH"].copy()
    h, w = face.shape[:2]
    box = flatten(face)
    paste(box, f["back"], -int(0.7 * w), -int(0.5 * h))
    paste(box, f["back"], int(0.7 * w), int(0.55 * h))
    write_png(os.path.join(OUT, "none-covered-120.png"), box)
    # a box over the middle of a face, the card's shape but no index in it
    big = flatten(f["7D"])
    x0, y0 = int(0.22 * w), int(0.22 * h)
    write_png(os.path.join(OUT, "none-middle-120.png"), big[y0:h - y0, x0:w - x0])
    # bare green felt the size of a card
    felt = np.zeros((h, w, 3), np.uint8)
    felt[:] = (60, 120, 40)
    felt[::2, ::2] += 3  # a weave, not a flat colour
    write_png(os.path.join(OUT, "none-felt-120.png"), felt)


def write_expected():
    contract = C.load_contract()
    net = cv2.dnn.readNetFromONNX(C.MODEL_PATH)
    digest = hashlib.sha256(open(C.MODEL_PATH, "rb").read()).hexdigest()[:16]
    names = sorted(n for n in os.listdir(OUT) if n.endswith(".png"))
    lines = [
        "# FILE READ CONFIDENCE CORNER STRICT CONFIDENCE",
        "# What tools/cardreader/evaluate.py's cv2.dnn reads on each file here, by the",
        "# contract of data/reader/cardindex.json (top-left corner, then the box turned by",
        "# 180 degrees if that is unknown). READ a card code or",
        "# unknown, CORNER tl or br (- when unknown; CONFIDENCE is then the best card's).",
        "# STRICT and its CONFIDENCE: the watcher's stricter read (cardindex.read_box_both: both",
        "# corners, each also a pixel further in, named only where all agree, at least sure).",
        "# Every PNG here is listed, hard-*.png (blurred faces) and all.",
        f"# model sha256 {digest}, threshold {contract['threshold']}",
    ]
    right = total = 0
    for n in names:
        box = cv2.imread(os.path.join(OUT, n), cv2.IMREAD_COLOR)
        code, conf, br = C.read_box(net, box, contract)
        corner = "-" if code is None else ("br" if br else "tl")
        strict, sconf = C.read_box_both(net, box, contract)
        lines.append(f"{n} {code or 'unknown'} {conf:.4f} {corner} {strict or 'unknown'} {sconf:.4f}")
        parts = n[:-4].split("-")  # CODE-W, hard-CODE-..., none-...
        truth = None if parts[0] == "none" else (parts[1] if parts[0] == "hard" else parts[0])
        total += 1
        right += code == truth
    with open(os.path.join(OUT, "expected.txt"), "w") as fh:
        fh.write("\n".join(lines) + "\n")
    print(f"{right}/{total} files read as named", flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--expected", action="store_true")
    args = ap.parse_args()
    if not args.expected:
        make_pictures(D.work_dir())
    write_expected()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""How alike the decks' corners are: each deck's three nearest, by the mean
absolute difference of the stretched corners of its 52 cards at 120 px wide.
Decks under 0.075 are grouped as one family in decks.py.

    tools/cardreader/families.py
"""

import json
import os
import sys

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardindex as C  # noqa: E402
import dataset as DS  # noqa: E402
import decks as D  # noqa: E402


def corners(name, contract, w=120):
    out = []
    for code in D.CODES:
        f = DS.faces(name)[code]
        h = int(round(w * f.shape[0] / f.shape[1]))
        s = cv2.resize(f, (w, h), interpolation=cv2.INTER_AREA)
        a = s[..., 3:4] / 255.0
        bgr = (s[..., :3] * a + np.array([40, 120, 40]) * (1 - a)).astype(np.uint8)
        out.append(C.stretch(C.corner_grey(bgr, contract["corner"], contract["input"])))
    DS._faces.pop(name, None)
    return np.stack(out)


def main():
    contract = C.load_contract()
    manifest = json.load(open(os.path.join(D.work_dir(), "faces", "manifest.json")))
    names = [d["name"] for d in D.DECKS if manifest.get(d["name"], {}).get("ok")]
    feats = {n: corners(n, contract) for n in names}
    for n in names:
        near = sorted((float(np.abs(feats[n] - feats[o]).mean()), o) for o in names if o != n)
        fam = D.by_name(n)["family"]
        print(f"{n:28s} {fam:14s}", "  ".join(f"{o}:{x:.3f}" for x, o in near[:3]))


if __name__ == "__main__":
    main()

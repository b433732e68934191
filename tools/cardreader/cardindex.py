"""The crop contract shared with the C++ reader; data/reader/cardindex.json holds its numbers.

A card box is the whole face, upright, W x H pixels. The corner is
x in [0, cw), y in [0, ch) with cw = floor(fw*W + 0.5), ch = floor(fh*W + 0.5)
(both fractions of the WIDTH, clamped to [1, W] and [1, H]). It goes to 8-bit
grey as cv::cvtColor(COLOR_BGR2GRAY) does, is resized with INTER_AREA to the
input size, and is stretched to [0, 1] by its own min and max.
"""

import json
import math
import os

import cv2
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
CONTRACT_PATH = os.path.join(REPO, "data", "reader", "cardindex.json")
MODEL_PATH = os.path.join(REPO, "data", "reader", "cardindex.onnx")

RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
SUITS = ["S", "H", "D", "C"]

# Defaults used until a contract file exists; the file wins afterwards.
DEFAULT = {
    "input": [56, 32],
    "corner": [0.25, 0.45],
    "ranks": RANKS,
    "suits": SUITS,
    "threshold": 0.9,
    "contract": [
        "box: the whole card face, upright, W x H pixels, 8-bit colour",
        "corner: x in [0, cw), y in [0, ch); cw = floor(corner[0]*W + 0.5), ch = floor(corner[1]*W + 0.5), both of the WIDTH, clamped to [1, W] and [1, H]",
        "grey: cv::cvtColor(corner, COLOR_BGR2GRAY) on the 8-bit BGR corner",
        "resize: cv::resize(grey, Size(input[1], input[0]), 0, 0, INTER_AREA), still 8-bit",
        "stretch: p = (p - min) / max(max - min, 1e-3) as float32, min and max of the resized corner",
        "blob: 1 x 1 x input[0] x input[1] (N x 1 x H x W; N may be more than 1)",
        "outputs: one row of probabilities in the order of 'outputs': the rank head (ranks, then none), then the suit head (suits, then none)",
        "read: r = the best rank (none left out), s = the best suit (none left out), confidence = P(r) * P(s); unknown if P(rank none) >= P(r), or P(suit none) >= P(s), or confidence < threshold",
        "fallback: when the top-left corner reads unknown, read the box turned by 180 degrees (its bottom-right corner) the same way"
    ],
}


def load_contract(path=CONTRACT_PATH):
    if os.path.exists(path):
        with open(path) as f:
            return json.load(f)
    return dict(DEFAULT)


def corner_size(w, h, corner):
    fw, fh = corner
    cw = min(w, max(1, int(math.floor(fw * w + 0.5))))
    ch = min(h, max(1, int(math.floor(fh * w + 0.5))))
    return cw, ch


def corner_grey(box_bgr, corner, input_hw, bottom_right=False):
    """The 8-bit corner at the input size (before the stretch)."""
    h, w = box_bgr.shape[:2]
    if bottom_right:
        box_bgr = cv2.rotate(box_bgr, cv2.ROTATE_180)
    cw, ch = corner_size(w, h, corner)
    crop = np.ascontiguousarray(box_bgr[:ch, :cw])
    grey = cv2.cvtColor(crop, cv2.COLOR_BGR2GRAY)
    return cv2.resize(grey, (input_hw[1], input_hw[0]), interpolation=cv2.INTER_AREA)


def stretch(grey_u8):
    """uint8 array (..., H, W) -> float32 in [0, 1] by each image's own min and max."""
    g = grey_u8.astype(np.float32)
    axes = (-2, -1)
    lo = g.min(axis=axes, keepdims=True)
    hi = g.max(axis=axes, keepdims=True)
    return (g - lo) / np.maximum(hi - lo, 1e-3)


def blob(box_bgr, contract, bottom_right=False):
    """The 1x1xHxW float input for one card box (BGR uint8)."""
    g = corner_grey(box_bgr, contract["corner"], contract["input"], bottom_right)
    return stretch(g)[None, None]


def decode(probs, contract):
    """One output row -> (code or None, confidence).

    The row is the rank head's softmax (ranks, then none) then the suit head's
    (suits, then none). The confidence is that of the best card, P(rank) *
    P(suit) over the card classes alone; the read is unknown when either head's
    best class is its none, or the confidence is below the threshold.
    """
    nr = len(contract["ranks"]) + 1
    pr, ps = probs[:nr], probs[nr:]
    r, s = int(np.argmax(pr[:-1])), int(np.argmax(ps[:-1]))
    conf = float(pr[r] * ps[s])
    if pr[-1] >= pr[r] or ps[-1] >= ps[s] or conf < contract["threshold"]:
        return None, conf
    return contract["ranks"][r] + contract["suits"][s], conf


def read_box(net, box_bgr, contract):
    """Reads one card box as the C++ side does: top-left, then bottom-right turned."""
    best = 0.0
    for bottom_right in (False, True):
        net.setInput(blob(box_bgr, contract, bottom_right))
        use = contract
        if bottom_right and "threshold_turned" in contract:
            use = dict(contract, threshold=contract["threshold_turned"])
        code, conf = decode(net.forward()[0], use)
        if code is not None:
            return code, conf, bottom_right
        best = max(best, conf)
    return None, best, None


def read_box_both(net, box_bgr, contract, threshold=None):
    """The watcher's stricter way: each corner read as it lies and a pixel
    further in each way, named only where all three agree, as surely as the
    least sure; both corners read, and two corners naming different cards
    name none. Returns (code or None, confidence)."""
    t = contract["threshold"] if threshold is None else threshold
    h, w = box_bgr.shape[:2]
    cw, ch = corner_size(w, h, contract["corner"])
    named, best = None, 0.0
    for bottom_right in (False, True):
        x0, y0 = (w - cw, h - ch) if bottom_right else (0, 0)
        inward = -1 if bottom_right else 1
        code, conf = None, 0.0
        for dx, dy in ((0, 0), (inward, 0), (0, inward)):
            xa, ya = max(0, x0 + dx), max(0, y0 + dy)
            xb, yb = min(w, x0 + dx + cw), min(h, y0 + dy + ch)
            grey = cv2.cvtColor(np.ascontiguousarray(box_bgr[ya:yb, xa:xb]), cv2.COLOR_BGR2GRAY)
            if bottom_right:
                grey = cv2.rotate(grey, cv2.ROTATE_180)
            small = cv2.resize(grey, (contract["input"][1], contract["input"][0]), interpolation=cv2.INTER_AREA)
            net.setInput(stretch(small)[None, None])
            c, p = decode(net.forward()[0], dict(contract, threshold=0.0))
            if c is None or (code is not None and c != code):
                code = None
                break
            conf = p if code is None else min(conf, p)
            code = c
        if code is None or conf < t:
            continue
        if named is not None and code != named:
            return None, 0.0
        if conf > best:
            named, best = code, conf
    return named, best

#!/usr/bin/python3
"""Reads decks with a model through OpenCV's dnn (the runtime, not torch).

For each deck: every card at each width, over a felt, with milder screen damage
than training (two draws a card and width), read as the C++ side reads (the
top-left corner, then the bottom-right one turned); plus "none" boxes (backs,
covered corners, the middle of a face, boxes off the card) that must read
unknown
(a covered box has both index corners under other cards).

    tools/cardreader/evaluate.py [--model data/reader/cardindex.onnx]
        [--decks NAME,...|--roles train,heldout,excluded] [--widths 50,70,100,130,160]
"""

import argparse
import os
import platform
import sys
import time

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardindex as C  # noqa: E402
import dataset as DS  # noqa: E402
import decks as D  # noqa: E402

WIDTHS = [50, 70, 100, 130, 160]


def eval_boxes(deck, widths, draws=2, none_count=104, seed=7):
    """[(box, truth code or None, width)] for one deck, the same on every run."""
    rng = np.random.default_rng(seed + sum(map(ord, deck["name"])))
    pool = [deck["name"]]
    out = []
    for w in widths:
        for code in D.CODES:
            if not DS.readable(deck, code):
                continue
            for _ in range(draws):
                # upright, as the contract has it; the turned corner is a fallback
                out.append((DS.make_box(deck["name"], code, w, rng, pool, "card", 0.5, turn=False),
                            code, w))
    fs = DS.faces(deck["name"])
    # a whole box shows both index corners: covering one leaves the card readable
    kinds = [{"covered": "covered2"}.get(k, k) for k in DS.NONE_KINDS if k != "back" or "back" in fs]
    for i in range(none_count):
        w = widths[i % len(widths)]
        kind = kinds[i % len(kinds)]
        out.append((DS.make_box(deck["name"], D.CODES[rng.integers(52)], w, rng, pool, kind, 0.5),
                    None, w))
    return out


def raw_reads(net, boxes, contract):
    """Each box's top-left and bottom-right reads at threshold 0: (code, conf) pairs."""
    loose = dict(contract, threshold=0.0)
    blobs = []
    for box, _, _ in boxes:
        blobs.append(C.blob(box, contract, False)[0])
        blobs.append(C.blob(box, contract, True)[0])
    probs = []
    x = np.stack(blobs).astype(np.float32)
    for i in range(0, len(x), 256):
        net.setInput(x[i:i + 256])
        probs.append(net.forward())
    probs = np.concatenate(probs)
    reads = [C.decode(p, loose) for p in probs]
    return [(reads[2 * i], reads[2 * i + 1]) for i in range(len(boxes))]


def final_read(raw, threshold, threshold_turned=None):
    (c1, p1), (c2, p2) = raw
    if threshold_turned is None:
        threshold_turned = threshold
    if c1 is not None and p1 >= threshold:
        return c1, p1
    if c2 is not None and p2 >= threshold_turned:
        return c2, p2
    return None, max(p1 if c1 else 0.0, p2 if c2 else 0.0)


def summarise(boxes, raws, threshold, threshold_turned=None):
    """named, wrong, total over cards; false reads over none boxes; per width."""
    res = {"cards": 0, "named": 0, "wrong": 0, "none": 0, "none_read": 0, "by_width": {},
           "wrong_list": []}
    for (box, truth, w), raw in zip(boxes, raws):
        code, conf = final_read(raw, threshold, threshold_turned)
        if truth is None:
            res["none"] += 1
            res["none_read"] += code is not None
            if code is not None:
                res["wrong_list"].append(("none", code, w, conf))
            continue
        bw = res["by_width"].setdefault(w, {"cards": 0, "named": 0, "wrong": 0})
        res["cards"] += 1
        bw["cards"] += 1
        if code == truth:
            res["named"] += 1
            bw["named"] += 1
        elif code is not None:
            res["wrong"] += 1
            bw["wrong"] += 1
            res["wrong_list"].append((truth, code, w, conf))
    return res


XSKAT = os.path.join(C.REPO, "tests", "data", "xskat")
XSKAT_X = {"left": 10, "user": 106, "right": 202}


def xskat_stills(net, contract, threshold, turned):
    """Reads the cards in the stills of xskat's own table (tests/data/xskat):
    90 x 140 boxes at x 10, 106, 202, y 10, named by manifest.txt."""
    rows = []
    for line in open(os.path.join(XSKAT, "manifest.txt")):
        if line.startswith("#") or not line.strip():
            continue
        parts = line.split()
        img = cv2.imread(os.path.join(XSKAT, parts[0]), cv2.IMREAD_COLOR)
        for place in parts[3:]:
            seat, code = place.split("=")
            if code == "-":
                continue
            truth = code[:-1].upper() + code[-1].upper()
            x = XSKAT_X[seat]
            box = img[10:150, x:x + 90]
            got, conf, _ = C.read_box(net, box, dict(contract, threshold=threshold,
                                                      threshold_turned=turned))
            rows.append((parts[0], seat, truth, got, conf))
    return rows


def time_inference(net, contract, n=2000):
    h, w = contract["input"]
    x = np.random.default_rng(0).random((1, 1, h, w), dtype=np.float32)
    for _ in range(50):
        net.setInput(x)
        net.forward()
    t = time.perf_counter()
    for _ in range(n):
        net.setInput(x)
        net.forward()
    return (time.perf_counter() - t) / n * 1000


def pct(a, b):
    return 100.0 * a / b if b else float("nan")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--model", default=C.MODEL_PATH)
    ap.add_argument("--decks", default="")
    ap.add_argument("--roles", default="heldout,excluded")
    ap.add_argument("--widths", default=",".join(map(str, WIDTHS)))
    ap.add_argument("--threshold", type=float, default=None)
    ap.add_argument("--show-wrong", action="store_true")
    ap.add_argument("--markdown", default="", help="also write the table as Markdown here")
    ap.add_argument("--xskat", action="store_true", help="also read xskat's stills in tests/data/xskat")
    args = ap.parse_args()
    cv2.setNumThreads(1)
    contract = C.load_contract()
    threshold = args.threshold if args.threshold is not None else contract["threshold"]
    turned = contract.get("threshold_turned", threshold) if args.threshold is None else threshold
    widths = [int(w) for w in args.widths.split(",")]
    if args.decks:
        decks = [D.by_name(n) for n in args.decks.split(",")]
    else:
        decks = DS.usable_decks(tuple(args.roles.split(",")))
    net = cv2.dnn.readNetFromONNX(args.model)
    print(f"model {args.model}, threshold {threshold}, turned {turned}, widths {widths}")
    print(f"{'deck':30s} {'role':9s} {'named%':>7s} {'wrong':>5s} " +
          " ".join(f"{w:>5d}px" for w in widths) + "  none-misread")
    md = ["| deck | role | named | wrong | none read | " + " | ".join(f"{w} px" for w in widths) + " |",
          "|" + "---|" * (5 + len(widths))]
    for deck in decks:
        boxes = eval_boxes(deck, widths)
        raws = raw_reads(net, boxes, contract)
        r = summarise(boxes, raws, threshold, turned)
        cells = [pct(r['by_width'][w]['named'], r['by_width'][w]['cards']) for w in widths]
        per_w = " ".join(f"{c:6.1f}%" for c in cells)
        print(f"{deck['name']:30s} {deck['role']:9s} {pct(r['named'], r['cards']):6.1f}% "
              f"{r['wrong']:5d} {per_w}  {r['none_read']}/{r['none']}", flush=True)
        md.append(f"| {deck['name']} | {deck['role']} | {pct(r['named'], r['cards']):.1f}% | {r['wrong']} | "
                  f"{r['none_read']}/{r['none']} | " + " | ".join(f"{c:.1f}%" for c in cells) + " |")
        if args.show_wrong:
            for item in r["wrong_list"]:
                print("    wrong:", item)
    xrows = xskat_stills(net, contract, threshold, turned) if args.xskat else []
    if xrows:
        named = sum(g == t for _, _, t, g, _ in xrows)
        wrong = sum(g is not None and g != t for _, _, t, g, _ in xrows)
        print(f"xskat's own table (tests/data/xskat): {named}/{len(xrows)} named, {wrong} wrong")
        for f, seat, t, g, c in xrows:
            print(f"    {f} {seat}: {t} read {g or 'unknown'} {c:.3f}")
    ms = time_inference(net, contract)
    size = os.path.getsize(args.model)
    print(f"inference: {ms:.3f} ms per corner (cv2.dnn, one thread); model {size} bytes")
    if args.markdown:
        with open(args.markdown, "w") as f:
            f.write("\n".join([
                "## The shipped model on decks it never saw",
                "",
                f"`data/reader/cardindex.onnx` ({size / 1024:.0f} KiB), threshold {threshold} "
                f"(turned corner {turned}), "
                "read through cv2.dnn as above:",
                "",
                "```sh",
                f"tools/cardreader/evaluate.py --decks {','.join(d['name'] for d in decks)}",
                "```",
                "",
                *md,
                "",
                *([f"xskat's own table, the card boxes in the stills of `tests/data/xskat` "
                   f"(90 x 140, as xskat draws them): {named} of {len(xrows)} named, {wrong} wrong "
                   "(`--xskat`).", ""] if xrows else []),
                f"Inference: {ms:.3f} ms per corner through cv2.dnn on one thread of this machine "
                f"({platform.processor() or platform.machine()}), setInput and forward of a ready blob; a card needs one "
                "corner, two when the first reads unknown.",
                "",
            ]))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Held out by deck: for each family of training decks, trains a reader on all
the other families (never on the held-out or excluded decks), exports it, and
reads the family's decks through cv2.dnn at several widths. Then picks the
threshold at which no held-out deck reads a wrong card, with a margin, and
writes the figures to RESULTS.md.

A family is a deck with its copies (decks.py), so a deck is never helped by
its own art in training: this is leave-one-deck-out with copies held out
together.

    nice -n 10 tools/cardreader/benchmark.py [--epochs 5] [--fraction 0.35]
    tools/cardreader/benchmark.py --report   # RESULTS.md from the folds already run
"""

import argparse
import json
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
import evaluate as E  # noqa: E402
import train as T  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RESULTS = os.path.join(HERE, "RESULTS.md")
WIDTHS = [50, 70, 100, 130, 160]


def bench_dir():
    d = os.path.join(D.work_dir(), "bench")
    os.makedirs(d, exist_ok=True)
    return d


def subsample(names, fraction, seed):
    """Keeps a fraction of each deck's samples, for quicker folds."""
    out = []
    rng = np.random.default_rng(seed)
    for n in names:
        z = np.load(DS.samples_path(n))
        keep = rng.random(len(z["x"])) < fraction
        out.append((z["x"][keep], z["rank"][keep], z["suit"][keep]))
    return out


def train_fold(names, epochs, fraction, seed):
    parts = subsample(names, fraction, seed)
    orig = T.load_samples
    T.load_samples = lambda _names: tuple(np.concatenate([p[i] for p in parts]) for i in range(3))
    try:
        return T.train(names, epochs, seed=seed, log=lambda m: None)
    finally:
        T.load_samples = orig


def read_decks(model_path, decks, contract):
    net = cv2.dnn.readNetFromONNX(model_path)
    out = {}
    for deck in decks:
        boxes = E.eval_boxes(deck, WIDTHS)
        raws = E.raw_reads(net, boxes, contract)
        out[deck["name"]] = [
            {"truth": t, "w": w, "tl": list(r[0]), "br": list(r[1])}
            for (_, t, w), r in zip(boxes, raws)
        ]
    return out


def run_folds(args):
    contract = C.load_contract()
    decks = DS.usable_decks()
    families = sorted({d["family"] for d in decks})
    if args.families:
        families = [f for f in families if f in args.families.split(",")]
    k, n = map(int, args.part.split("/"))
    families = families[k::n]
    t_all = time.time()
    for i, fam in enumerate(families):
        path = os.path.join(bench_dir(), fam + ".json")
        if os.path.exists(path) and not args.again:
            continue
        t0 = time.time()
        train_names = [d["name"] for d in decks if d["family"] != fam]
        model = train_fold(train_names, args.epochs, args.fraction, seed=100 + i)
        onnx_path = os.path.join(bench_dir(), fam + ".onnx")
        T.export(model, onnx_path, contract)
        held = [d for d in decks if d["family"] == fam]
        reads = read_decks(onnx_path, held, contract)
        json.dump({"family": fam, "epochs": args.epochs, "fraction": args.fraction,
                   "reads": reads, "seconds": time.time() - t0}, open(path, "w"))
        print(f"[{i + 1}/{len(families)}] {fam}: {len(held)} decks, {time.time() - t0:.0f}s", flush=True)
    print(f"folds done in {time.time() - t_all:.0f}s", flush=True)


def final(entry, t, fallback=True):
    tl = (entry["tl"][0], entry["tl"][1])
    br = (entry["br"][0], entry["br"][1]) if fallback else (None, 0.0)
    return E.final_read((tl, br), t)


def tally(entries, t, fallback=True):
    r = {"cards": 0, "named": 0, "wrong": 0, "none": 0, "none_read": 0, "w": {}}
    for e in entries:
        code, _ = final(e, t, fallback)
        if e["truth"] is None:
            r["none"] += 1
            r["none_read"] += code is not None
            continue
        bw = r["w"].setdefault(e["w"], {"cards": 0, "named": 0, "wrong": 0})
        for b in (r, bw):
            b["cards"] += 1
            b["named"] += code == e["truth"]
            b["wrong"] += code is not None and code != e["truth"]
    return r


def no_index_entries(deck_name, entries):
    """Cards a deck prints without an index are left out of its figures."""
    deck = D.by_name(deck_name)
    return [e for e in entries if e["truth"] is None or DS.readable(deck, e["truth"])]


def highest_wrong(entries, fallback):
    """The highest threshold at which some entry still reads a wrong card (0 if none)."""
    worst = 0.0
    for e in entries:
        (c1, p1), (c2, p2) = (e["tl"][0], e["tl"][1]), (e["br"][0], e["br"][1])
        if c1 is not None and c1 != e["truth"]:
            worst = max(worst, p1)
        if fallback and c2 is not None and c2 != e["truth"] and (c1 is None or p2 > p1):
            # the turned corner is read when the first is unknown: below p1's threshold
            worst = max(worst, p2)
    return worst


def pick_threshold(all_entries, fallback):
    """Just above the most confident wrong read, then the margin: halve the distance to 1."""
    worst = max(highest_wrong(es, fallback) for es in all_entries)
    lowest = float(np.ceil((worst + 1e-6) * 1000) / 1000)
    return lowest, float(np.round(1 - (1 - min(lowest, 0.9999)) / 2, 4)), worst


def pct(a, b):
    return 100.0 * a / b if b else float("nan")


def section(per_deck, threshold, fallback):
    lines = []
    head = "| deck | family | named | wrong | none read | " + " | ".join(f"{w} px" for w in WIDTHS) + " |"
    lines += [head, "|" + "---|" * (5 + len(WIDTHS))]
    tot = {"cards": 0, "named": 0, "wrong": 0, "none": 0, "none_read": 0}
    tot_w = {w: {"cards": 0, "named": 0, "wrong": 0} for w in WIDTHS}
    worst = (101.0, "")
    worst_w = {w: (101.0, "") for w in WIDTHS}
    for deck_name in sorted(per_deck, key=lambda n: (per_deck[n][0], n)):
        fam, entries = per_deck[deck_name]
        r = tally(entries, threshold, fallback)
        for k in tot:
            tot[k] += r[k]
        for w in WIDTHS:
            for k in tot_w[w]:
                tot_w[w][k] += r["w"][w][k]
            worst_w[w] = min(worst_w[w], (pct(r["w"][w]["named"], r["w"][w]["cards"]), deck_name))
        worst = min(worst, (pct(r["named"], r["cards"]), deck_name))
        cells = " | ".join(f"{pct(r['w'][w]['named'], r['w'][w]['cards']):.1f}%" for w in WIDTHS)
        lines.append(f"| {deck_name} | {fam} | {pct(r['named'], r['cards']):.1f}% | {r['wrong']} | "
                     f"{r['none_read']}/{r['none']} | {cells} |")
    cells = " | ".join(f"**{pct(tot_w[w]['named'], tot_w[w]['cards']):.1f}%**" for w in WIDTHS)
    lines.append(f"| **all {len(per_deck)} decks** | | **{pct(tot['named'], tot['cards']):.1f}%** | "
                 f"**{tot['wrong']}** | {tot['none_read']}/{tot['none']} | {cells} |")
    lines += [
        "",
        f"Over all decks: {pct(tot['named'], tot['cards']):.1f}% of {tot['cards']} reads named, "
        f"{tot['wrong']} wrong, {tot['none_read']} of {tot['none']} none boxes read as a card. "
        f"Lowest deck: {worst[1]} {worst[0]:.1f}%.",
        "",
        "| width | named (all decks) | wrong | lowest deck |",
        "|---|---|---|---|",
    ]
    for w in WIDTHS:
        lines.append(f"| {w} px | {pct(tot_w[w]['named'], tot_w[w]['cards']):.1f}% | {tot_w[w]['wrong']} | "
                     f"{worst_w[w][1]} {worst_w[w][0]:.1f}% |")
    lines += ["", "How the figures move with the threshold:", "",
              "| threshold | named | wrong | none read | decks with a wrong read |", "|---|---|---|---|---|"]
    for t in [0.5, 0.8, 0.9, 0.95, 0.97, 0.98, 0.99, 0.995, 0.999]:
        s = {"cards": 0, "named": 0, "wrong": 0, "none": 0, "none_read": 0}
        bad = []
        for name, (_, es) in per_deck.items():
            r = tally(es, t, fallback)
            for k in s:
                s[k] += r[k]
            if r["wrong"] or r["none_read"]:
                bad.append(name)
        lines.append(f"| {t} | {pct(s['named'], s['cards']):.1f}% | {s['wrong']} | {s['none_read']} | "
                     f"{', '.join(sorted(bad)) or '-'} |")
    lines.append("")
    return lines


def report(args):
    folds = {}
    for n in sorted(os.listdir(bench_dir())):
        if n.endswith(".json"):
            j = json.load(open(os.path.join(bench_dir(), n)))
            folds[j["family"]] = j
    if not folds:
        raise SystemExit("no folds run yet")
    per_deck = {}
    for fam, j in folds.items():
        for deck_name, entries in j["reads"].items():
            per_deck[deck_name] = (fam, no_index_entries(deck_name, entries))
    everything = [es for _, es in per_deck.values()]
    low_fb, thr_fb, worst_fb = pick_threshold(everything, True)
    low_tl, thr_tl, worst_tl = pick_threshold(everything, False)
    threshold = args.threshold if args.threshold is not None else thr_fb
    ep = {j["epochs"] for j in folds.values()}
    fr = {j["fraction"] for j in folds.values()}
    secs = sum(j["seconds"] for j in folds.values())
    lines = [
        "# The card reader's figures",
        "",
        "Held out by deck: for each family of decks (a deck with its copies, see",
        "`decks.py`), a reader is trained on all the other families and reads the",
        "family it never saw, through OpenCV's dnn. Each card is read twice at each",
        f"width ({', '.join(map(str, WIDTHS))} px) on a felt with mild screen damage, and 104",
        "boxes a deck that show no index (backs, both corners covered, the middle",
        "of a face, boxes off the card, the index upside down) must read unknown.",
        "Swiss-xvii's court cards, which print no index, are left out.",
        "",
        f"{len(folds)} folds, {sorted(ep)} epochs each on {sorted(fr)} of the samples "
        f"(the shipped model: all of them, 10 epochs), {secs / 60:.0f} minutes of folds in all "
        "(two processes of one thread each on the 2 cores, shared with other work):",
        "",
        "```sh",
        "tools/cardreader/render_decks.py && tools/cardreader/dataset.py",
        f"nice -n 10 tools/cardreader/benchmark.py --epochs {max(ep)} --fraction {max(fr)} --part 0/2 &",
        f"nice -n 10 tools/cardreader/benchmark.py --epochs {max(ep)} --fraction {max(fr)} --part 1/2",
        "tools/cardreader/benchmark.py --report",
        "```",
        "",
        "What these figures say, plainly: a reader trained this way does NOT reach",
        "\"no wrong read and 97% named\" on decks it never saw. The confidence of a good",
        "read sits near 0.97 (label smoothing of 0.02 caps it), while the fold models",
        "read a few cards wrong above that: a 6 or 9 of KDE's ancient egyptians, whose",
        "bottom-right index is printed upright, read upside down; glyphs no other",
        "family has (Cyrillic, French R/D/V, German B/D) read as the nearest Latin",
        "rank. The folds are also trained far less than the shipped model. The",
        "thresholds with no wrong held-out read are in `cardindex.json` as",
        "`threshold_no_wrong` (top-left alone) and `threshold_no_wrong_turned` (with",
        "the turned corner), and the latter is the `threshold` in use: the reader",
        "then names little, but names no wrong card on any held-out deck. The sweeps",
        "show what a lower threshold would name and what it would get wrong.",
        "",
        "The shipped model is the first one (10 epochs; every card also turned by",
        "180 degrees in training). The folds were trained with turned samples only",
        "where a deck prints its bottom-right index turned (`dataset.turn_ok`); a",
        "model of that recipe with 14 epochs (kept out of the tree) read the decks",
        "below about as well by this evaluator (kde-standard 96.3%, 0 wrong, at 0.9)",
        "but named 45 of the 52 50 px faces of `tests/data/reader` by the watcher's",
        "stricter read at 0.9, under the unit test's nine in ten, so it was not shipped.",
        "",
        "## As the contract reads: top-left corner, then the bottom-right one turned",
        "",
        f"The most confident wrong read is at {worst_fb:.4f}: no wrong read from {low_fb:.3f} up; "
        f"with the margin (half the way to 1) the threshold is **{thr_fb:.4f}**"
        + (f"; the figures below are at **{threshold}**." if threshold != thr_fb else "."),
        "",
    ]
    lines += section(per_deck, threshold, True)
    lines += [
        "## The top-left corner alone",
        "",
        f"Without the turned bottom-right corner, the most confident wrong read is at {worst_tl:.4f}; "
        f"with the margin the threshold would be **{thr_tl:.4f}**.",
        "",
    ]
    lines += section(per_deck, thr_tl, False)
    extra = os.path.join(bench_dir(), "shipped.md")
    if os.path.exists(extra):
        lines += open(extra).read().splitlines()
    open(RESULTS, "w").write("\n".join(lines) + "\n")
    print("\n".join(lines))
    return thr_tl, thr_fb


def main():
    D.use_openblas()
    ap = argparse.ArgumentParser()
    ap.add_argument("--epochs", type=int, default=5)
    ap.add_argument("--fraction", type=float, default=0.35)
    ap.add_argument("--families", default="")
    ap.add_argument("--again", action="store_true", help="rerun folds already run")
    ap.add_argument("--part", default="0/1", help="K/N: run every Nth family from the Kth (one process a core)")
    ap.add_argument("--apply", action="store_true",
                    help="write the thresholds with no wrong held-out read into data/reader/cardindex.json "
                         "(and --threshold as the one in use)")
    ap.add_argument("--report", action="store_true", help="only write RESULTS.md")
    ap.add_argument("--threshold", type=float, default=None)
    args = ap.parse_args()
    if not args.report:
        run_folds(args)
        if args.part != "0/1":
            return
    strict_tl, strict_fb = report(args)
    if args.apply:
        contract = C.load_contract()
        contract["threshold_no_wrong"] = strict_tl
        contract["threshold_no_wrong_turned"] = strict_fb
        if args.threshold is not None:
            contract["threshold"] = args.threshold
        T.write_contract(contract)
        print(f"written to {C.CONTRACT_PATH}: threshold {contract['threshold']}, "
              f"no wrong held-out read from {strict_tl} (top-left), {strict_fb} (with the turned corner)")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Trains the corner reader on the samples of dataset.py and exports it to ONNX.

Two heads on one small CNN: rank (13 + none) and suit (4 + none), softmaxed
inside the model and given out as one row of 19 probabilities. The export is
checked through OpenCV's dnn (the runtime the C++ side uses) against torch.

    tools/cardreader/train.py [--epochs 30] [--out data/reader/cardindex.onnx]
                              [--hold-family F] [--write-contract]
"""

import argparse
import json
import os
import sys
import time

import cv2
import numpy as np
import torch
import torch.nn as nn
import torch.nn.functional as F

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardindex as C  # noqa: E402
import dataset as DS  # noqa: E402

OPSET = 11


class Reader(nn.Module):
    def __init__(self, input_hw):
        super().__init__()
        h, w = input_hw

        def block(i, o, stride):
            return [nn.Conv2d(i, o, 3, stride=stride, padding=1, bias=False),
                    nn.BatchNorm2d(o), nn.ReLU(inplace=True)]

        # strided convolutions rather than pooling: several times cheaper to
        # train on a CPU, and as good on glyphs this size
        self.features = nn.Sequential(
            *block(1, 16, 2),
            *block(16, 32, 2),
            *block(32, 32, 1),
            *block(32, 48, 2),
            *block(48, 48, 1),
        )
        flat = 48 * ((h + 7) // 8) * ((w + 7) // 8)
        self.fc = nn.Sequential(nn.Flatten(), nn.Dropout(0.3), nn.Linear(flat, 128),
                                nn.ReLU(inplace=True), nn.Dropout(0.3))
        self.rank = nn.Linear(128, len(C.RANKS) + 1)
        self.suit = nn.Linear(128, len(C.SUITS) + 1)

    def forward(self, x):
        z = self.fc(self.features(x))
        return self.rank(z), self.suit(z)


class Exported(nn.Module):
    """What ships: probabilities, rank head then suit head, in one row."""

    def __init__(self, reader):
        super().__init__()
        self.reader = reader

    def forward(self, x):
        r, s = self.reader(x)
        return torch.cat([F.softmax(r, dim=1), F.softmax(s, dim=1)], dim=1)


def load_samples(names):
    xs, rs, ss = [], [], []
    for n in names:
        z = np.load(DS.samples_path(n))
        xs.append(z["x"])
        rs.append(z["rank"])
        ss.append(z["suit"])
    return np.concatenate(xs), np.concatenate(rs), np.concatenate(ss)


def augment(x, gen):
    """Cheap extra variety per batch: inversion-free contrast and a pixel of shift."""
    n = x.shape[0]
    # a random gamma keeps [0, 1] and its ends
    g = torch.exp(torch.empty(n, 1, 1, 1).uniform_(-0.4, 0.4, generator=gen))
    x = x.clamp(0, 1) ** g
    return x


def train(names, epochs, seed=0, log=print, threads=None):
    # one thread by default: on a shared 2-core machine OpenMP's second thread
    # mostly waits for the first
    threads = threads or int(os.environ.get("CARDREADER_THREADS", "1"))
    torch.set_num_threads(threads)
    torch.manual_seed(seed)
    gen = torch.Generator().manual_seed(seed)
    contract = C.load_contract()
    x, r, s = load_samples(names)
    x = torch.from_numpy(C.stretch(x)[:, None])
    r, s = torch.from_numpy(r), torch.from_numpy(s)
    model = Reader(contract["input"])
    opt = torch.optim.AdamW(model.parameters(), lr=3e-3, weight_decay=1e-4)
    steps = epochs * ((len(x) + 255) // 256)
    sched = torch.optim.lr_scheduler.OneCycleLR(opt, max_lr=3e-3, total_steps=steps, pct_start=0.15)
    for ep in range(epochs):
        model.train()
        t0 = time.time()
        perm = torch.randperm(len(x), generator=gen)
        total, correct, seen = 0.0, 0, 0
        for i in range(0, len(x), 256):
            idx = perm[i:i + 256]
            xb = augment(x[idx], gen)
            pr, ps = model(xb)
            loss = F.cross_entropy(pr, r[idx], label_smoothing=0.02) + \
                F.cross_entropy(ps, s[idx], label_smoothing=0.02)
            opt.zero_grad()
            loss.backward()
            opt.step()
            sched.step()
            total += float(loss) * len(idx)
            correct += int(((pr.argmax(1) == r[idx]) & (ps.argmax(1) == s[idx])).sum())
            seen += len(idx)
        log(f"epoch {ep + 1}/{epochs} loss {total / seen:.4f} train-acc {correct / seen:.4f} "
            f"{time.time() - t0:.0f}s")
    model.eval()
    return model


def export(model, path, contract):
    wrapped = Exported(model).eval()
    h, w = contract["input"]
    dummy = torch.zeros(1, 1, h, w)
    torch.onnx.export(wrapped, dummy, path, opset_version=OPSET, input_names=["corner"],
                      output_names=["probs"], dynamic_axes={"corner": {0: "n"}, "probs": {0: "n"}},
                      do_constant_folding=True)
    return verify(wrapped, path, contract)


def verify(wrapped, path, contract):
    """OpenCV's dnn must give torch's numbers, one at a time and in a batch."""
    import onnx
    onnx.checker.check_model(onnx.load(path))
    h, w = contract["input"]
    rng = np.random.default_rng(0)
    x = rng.random((8, 1, h, w), dtype=np.float32)
    with torch.no_grad():
        want = wrapped(torch.from_numpy(x)).numpy()
    net = cv2.dnn.readNetFromONNX(path)
    worst = 0.0
    for i in range(len(x)):
        net.setInput(x[i:i + 1])
        got = net.forward()
        worst = max(worst, float(np.abs(got - want[i:i + 1]).max()))
    net.setInput(x)
    batch = net.forward()
    worst_batch = float(np.abs(batch - want).max())
    if worst > 1e-4 or worst_batch > 1e-4:
        raise SystemExit(f"cv2.dnn disagrees with torch: {worst:.2e} single, {worst_batch:.2e} batch")
    return worst, worst_batch


def main():
    DS.D.use_openblas()
    ap = argparse.ArgumentParser()
    ap.add_argument("--epochs", type=int, default=30)
    ap.add_argument("--out", default=C.MODEL_PATH)
    ap.add_argument("--hold-family", default="")
    ap.add_argument("--write-contract", action="store_true",
                    help="write data/reader/cardindex.json beside the model")
    ap.add_argument("--threshold", type=float, default=None)
    args = ap.parse_args()
    contract = C.load_contract()
    decks = [d for d in DS.usable_decks() if d["family"] != args.hold_family]
    names = [d["name"] for d in decks if os.path.exists(DS.samples_path(d["name"]))]
    print(f"training on {len(names)} decks: {' '.join(names)}", flush=True)
    model = train(names, args.epochs, log=lambda m: print(m, flush=True))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    torch.save(model.state_dict(), os.path.join(DS.D.work_dir(), "last-model.pt"))
    worst = export(model, args.out, contract)
    print(f"exported {args.out} ({os.path.getsize(args.out)} bytes); cv2.dnn vs torch max diff "
          f"{worst[0]:.1e} single, {worst[1]:.1e} batch", flush=True)
    if args.write_contract:
        if args.threshold is not None:
            contract["threshold"] = args.threshold
        write_contract(contract)


def write_contract(contract):
    out = dict(contract)
    out["outputs"] = ([f"rank:{r}" for r in C.RANKS] + ["rank:none"] +
                      [f"suit:{s}" for s in C.SUITS] + ["suit:none"])
    out["model"] = "cardindex.onnx"
    out["opset"] = OPSET
    out["input_name"] = "corner"
    out["output_name"] = "probs"
    os.makedirs(os.path.dirname(C.CONTRACT_PATH), exist_ok=True)
    keys = ["model", "input_name", "output_name", "opset", "input", "corner", "ranks", "suits",
            "outputs", "threshold", "threshold_turned", "threshold_no_wrong",
            "threshold_no_wrong_turned", "contract"]
    ordered = {k: out[k] for k in keys if k in out}
    with open(C.CONTRACT_PATH, "w") as f:
        json.dump(ordered, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()

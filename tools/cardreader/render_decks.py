#!/usr/bin/python3
"""Renders every deck of decks.py to PNG faces: WORK/faces/DECK/CODE.png.

Builds the small Qt tool in render/ (Qt's SVG renderer, as the test table
and KDE's games draw), fetches the npm decks with `npm pack`, and falls back
to librsvg's rsvg-convert for decks Qt draws wrong. A deck that does not come
out as 52 distinct, non-blank faces is dropped and said so.

    tools/cardreader/render_decks.py [--width 400] [--only NAME,...]
"""

import argparse
import hashlib
import json
import os
import subprocess
import sys
import tarfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import decks as D  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def build_tool(work):
    build = os.path.join(work, "render-build")
    subprocess.run(["cmake", "-S", os.path.join(HERE, "render"), "-B", build,
                    "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--parallel", "2"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "render-deck")


def npm_fetch(work, package, version):
    """Unpacks PACKAGE@VERSION's tarball under WORK/npm and returns the folder."""
    folder = os.path.join(work, "npm", package.replace("/", "_").lstrip("@") + "-" + version)
    if os.path.isdir(folder):
        return folder
    os.makedirs(folder + ".tmp", exist_ok=True)
    out = subprocess.run(["npm", "pack", f"{package}@{version}", "--silent"],
                         cwd=folder + ".tmp", check=True, capture_output=True, text=True)
    tgz = os.path.join(folder + ".tmp", out.stdout.strip().splitlines()[-1])
    with tarfile.open(tgz) as t:
        t.extractall(folder)
    return folder


def deck_source(deck, work):
    if "package" in deck:
        return os.path.join(npm_fetch(work, deck["package"], deck["version"]), deck["sub"])
    path = deck["path"]
    return path if os.path.isabs(path) else os.path.join(D.repo_root(), path)


def render_rsvg_files(src, pattern, out, width):
    os.makedirs(out, exist_ok=True)
    for code in D.CODES:
        subprocess.run(["rsvg-convert", "-w", str(width), "-o", os.path.join(out, code + ".png"),
                        os.path.join(src, D.file_name(pattern, code))], check=True)


def render_rsvg(src, out, width):
    os.makedirs(out, exist_ok=True)
    for code in D.CODES + ["back"]:
        rank, suit = code[:-1], code[-1]
        if code == "back":
            ident = "back"
        else:
            word = {"S": "spade", "H": "heart", "D": "diamond", "C": "club"}[suit]
            rw = {"A": "1", "J": "jack", "Q": "queen", "K": "king"}.get(rank, rank)
            ident = f"{word}_{rw}"
        subprocess.run(["rsvg-convert", "-i", ident, "-w", str(width), "-o",
                        os.path.join(out, code + ".png"), src], check=code != "back")


def check_faces(out):
    """52 faces, none blank, no two alike; returns a reason or None."""
    seen = set()
    for code in D.CODES:
        p = os.path.join(out, code + ".png")
        if not os.path.exists(p):
            return f"{code} missing"
        im = np.asarray(Image.open(p).convert("RGBA"))
        a = im[..., 3] > 128
        if a.mean() < 0.5:
            return f"{code} mostly transparent"
        rgb = im[..., :3][a]
        if rgb.std() < 8:
            return f"{code} blank"
        h = hashlib.sha1(im.tobytes()).hexdigest()
        if h in seen:
            return f"{code} same as another face"
        seen.add(h)
    return None


def render(deck, tool, work, width):
    out = os.path.join(work, "faces", deck["name"])
    src = deck_source(deck, work)
    if deck["renderer"] == "rsvg" and deck["kind"] == "files":
        render_rsvg_files(src, deck["pattern"], out, width)
    elif deck["renderer"] == "rsvg":
        render_rsvg(src, out, width)
    elif deck["kind"] == "ids":
        subprocess.run([tool, "--width", str(width), "--out", out, src],
                       stdout=subprocess.DEVNULL)
    else:
        lines = "".join(f"{c} {os.path.join(src, D.file_name(deck['pattern'], c))}\n"
                        for c in D.CODES)
        subprocess.run([tool, "--width", str(width), "--out", out, "--files"], input=lines,
                       text=True, stdout=subprocess.DEVNULL)
    return out, check_faces(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--width", type=int, default=400)
    ap.add_argument("--only", default="")
    args = ap.parse_args()
    work = D.work_dir()
    os.makedirs(work, exist_ok=True)
    tool = build_tool(work)
    only = set(filter(None, args.only.split(",")))
    manifest_path = os.path.join(work, "faces", "manifest.json")
    manifest = {}
    if os.path.exists(manifest_path):
        manifest = json.load(open(manifest_path))
    for deck in D.DECKS:
        if only and deck["name"] not in only:
            continue
        out, problem = render(deck, tool, work, args.width)
        entry = {k: v for k, v in deck.items() if k in ("family", "role", "source", "licence")}
        entry["ok"] = problem is None
        if problem:
            entry["problem"] = problem
        manifest[deck["name"]] = entry
        print(f"{deck['name']:32s} {deck['role']:9s} {'ok' if not problem else 'DROPPED: ' + problem}",
              flush=True)
    json.dump(manifest, open(manifest_path, "w"), indent=1, ensure_ascii=False)


if __name__ == "__main__":
    main()

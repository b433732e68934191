#!/usr/bin/python3
"""Seeds the faults of mutants.toml one at a time into a scratch copy of the
repository, rebuilds it and runs the test suite on each; a fault that no test
notices is a gap in the tests.

    tools/mutants/run.py --quick                 # unit and widget tests only
    tools/mutants/run.py                         # the end-to-end suite too
    tools/mutants/run.py --quick shrink-as-rectangle 'tray-*'
    tools/mutants/run.py --check                 # does every fault still apply?
    tools/mutants/run.py --list

The scratch copy lives in /tmp/orvane-mutants (--work): src/ is the repository
without build folders and .git, build/ is built once and then incrementally.
Per fault: the text is replaced, the build brought up to date, the fault's own
tests (its "first" pattern) run and then, if they all pass, the rest of the
suite, stopping at the first failure; then the file is put back.

Prints CAUGHT, SURVIVED, STALE (the text is not found exactly once: the fault
needs updating), BROKEN (it does not build) or E2E-ONLY (left out by --quick)
per fault, and a summary. Exits 0 only when every fault that ran was caught
and none was stale or broken; 2 when the unchanged copy fails to build or to
pass its tests.
"""

import argparse
import fnmatch
import os
import re
import shutil
import subprocess
import sys
import time
import tomllib
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
LIST = Path(__file__).resolve().with_name("mutants.toml")
SKIPPED_DIRS = {".git"}
QUICK_EXCLUDE = r"^e2e_|^package$"


def load_mutants():
    with open(LIST, "rb") as f:
        mutants = tomllib.load(f)["mutant"]
    names = set()
    for m in mutants:
        for key in ("name", "file", "find", "replace", "sees"):
            if key not in m:
                sys.exit(f"{LIST}: a fault without '{key}': {m.get('name', m)}")
        if m["name"] in names:
            sys.exit(f"{LIST}: '{m['name']}' twice")
        names.add(m["name"])
    return mutants


def skipped(relative: Path) -> bool:
    first = relative.parts[0] if relative.parts else ""
    return first in SKIPPED_DIRS or first == "build" or first.startswith("build-")


def sync_copy(source: Path, target: Path):
    """Makes target hold the files of source. Only files whose content differs
    are written, with a fresh time, so that the build sees exactly those."""
    seen = set()
    for root, dirs, files in os.walk(source):
        rel_root = Path(root).relative_to(source)
        dirs[:] = [d for d in dirs if not skipped(rel_root / d)]
        (target / rel_root).mkdir(parents=True, exist_ok=True)
        for name in files:
            rel = rel_root / name
            if skipped(rel):
                continue
            seen.add(rel)
            src, dst = source / rel, target / rel
            if src.is_symlink():
                continue
            data = src.read_bytes()
            if not dst.exists() or dst.read_bytes() != data:
                dst.write_bytes(data)
            shutil.copymode(src, dst)
    for root, dirs, files in os.walk(target, topdown=False):
        rel_root = Path(root).relative_to(target)
        for name in files:
            if rel_root / name not in seen:
                (Path(root) / name).unlink()
        for name in dirs:
            path = Path(root) / name
            if not any(path.iterdir()):
                path.rmdir()


def run(command, log, **kwargs):
    with open(log, "w") as out:
        return subprocess.run(command, stdout=out, stderr=subprocess.STDOUT, **kwargs).returncode


def build(build_dir: Path, log: Path, jobs: int) -> bool:
    return run(["cmake", "--build", str(build_dir), "--parallel", str(jobs)], log) == 0


def failed_tests(log: Path):
    text = log.read_text(errors="replace")
    return re.findall(r"^\s*\d+ - (\S+) \(", text, re.MULTILINE)


def ctest(build_dir: Path, log: Path, include=None, exclude=None) -> list:
    """Runs the selected tests, stopping at the first failure; returns the
    failed tests ([] when all passed or none were selected)."""
    command = ["ctest", "--test-dir", str(build_dir), "--stop-on-failure", "--timeout", "180",
               "--no-tests=ignore"]
    if include:
        command += ["-R", include]
    if exclude:
        command += ["-E", exclude]
    if run(command, log) == 0:
        return []
    return failed_tests(log) or ["(ctest error, see " + str(log) + ")"]


def test_names(build_dir: Path) -> list:
    listing = subprocess.run(["ctest", "--test-dir", str(build_dir), "-N"], capture_output=True, text=True).stdout
    return re.findall(r"Test\s+#\d+: (\S+)", listing)


def read(path: Path) -> str:
    return path.read_bytes().decode("utf-8") if path.exists() else ""


def write(path: Path, text: str):
    path.write_bytes(text.encode("utf-8"))


def exclusion(*patterns):
    parts = [p for p in patterns if p]
    return "|".join(f"({p})" for p in parts) if parts else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*", help="faults to run, by name (shell patterns allowed); all by default")
    parser.add_argument("--quick", action="store_true", help="leave out the end-to-end tests (e2e_*, package)")
    parser.add_argument("--check", action="store_true", help="only check that every fault's text is found once")
    parser.add_argument("--list", action="store_true", help="list the faults and what a player would see")
    parser.add_argument("--work", default="/tmp/orvane-mutants", help="scratch folder (default %(default)s)")
    parser.add_argument("--exclude", help="ctest pattern of tests to leave out, e.g. ones failing for other reasons")
    parser.add_argument("--jobs", type=int, default=2, help="build jobs (default %(default)s)")
    parser.add_argument("--source", default=str(REPO),
                        help="the tree to copy (default: this repository's working tree), e.g. a 'git archive' of a commit")
    args = parser.parse_args()

    mutants = load_mutants()
    if args.names:
        chosen = [m for m in mutants if any(fnmatch.fnmatchcase(m["name"], p) for p in args.names)]
        unknown = [p for p in args.names if not any(fnmatch.fnmatchcase(m["name"], p) for m in mutants)]
        if unknown:
            sys.exit("no such fault: " + ", ".join(unknown))
        mutants = chosen
    if args.list:
        for m in mutants:
            tag = "  (x11: end-to-end only)" if m.get("x11") else ""
            print(f"{m['name']}{tag}\n    {m['file']}: {m['sees']}")
        return 0

    def matches(text, m):
        return text.count(m["find"])

    if args.check:
        stale = 0
        for m in mutants:
            count = matches(read(Path(args.source) / m["file"]), m)
            if count != 1:
                stale += 1
                print(f"STALE     {m['name']}: found {count} times in {m['file']}")
        print(f"Summary: {len(mutants)} faults, {stale} stale")
        return 1 if stale else 0

    work = Path(args.work)
    src, build_dir, logs = work / "src", work / "build", work / "logs"
    logs.mkdir(parents=True, exist_ok=True)
    print(f"Copying {args.source} to {src}", flush=True)
    sync_copy(Path(args.source), src)
    if not (build_dir / "CMakeCache.txt").exists():
        print("Configuring the scratch build (the first build takes a while)", flush=True)
        if run(["cmake", "-S", str(src), "-B", str(build_dir), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                "-DORVANE_BUILD_BENCHMARKS=OFF"], logs / "configure.log") != 0:
            print(f"The scratch copy does not configure: see {logs / 'configure.log'}")
            return 2

    base_exclude = exclusion(QUICK_EXCLUDE if args.quick else None, args.exclude)
    print("Building and testing the unchanged copy", flush=True)
    if not build(build_dir, logs / "baseline-build.log", args.jobs):
        print(f"The unchanged copy does not build: see {logs / 'baseline-build.log'}")
        return 2
    failing = ctest(build_dir, logs / "baseline-test.log", exclude=base_exclude)
    if failing:
        print(f"The unchanged copy fails {', '.join(failing)}: see {logs / 'baseline-test.log'}")
        print("Fix it first, or leave those tests out with --exclude.")
        return 2
    tests = test_names(build_dir)

    counts = {"CAUGHT": 0, "SURVIVED": 0, "STALE": 0, "BROKEN": 0, "E2E-ONLY": 0}
    for m in mutants:
        name = m["name"]
        if args.quick and m.get("x11"):
            counts["E2E-ONLY"] += 1
            print(f"E2E-ONLY  {name}  (X11 only: run without --quick)", flush=True)
            continue
        path = src / m["file"]
        original = read(path)
        count = matches(original, m)
        if count != 1:
            counts["STALE"] += 1
            print(f"STALE     {name}  (found {count} times in {m['file']})", flush=True)
            continue
        if m.get("first") and not any(re.search(m["first"], t) for t in tests):
            counts["STALE"] += 1
            print(f"STALE     {name}  (its tests '{m['first']}' match no test)", flush=True)
            continue
        started = time.monotonic()
        write(path, original.replace(m["find"], m["replace"], 1))
        try:
            if not build(build_dir, logs / f"{name}.build.log", args.jobs):
                counts["BROKEN"] += 1
                print(f"BROKEN    {name}  (does not build: {logs / (name + '.build.log')})", flush=True)
                continue
            failing = []
            if m.get("first"):
                failing = ctest(build_dir, logs / f"{name}.first.log", include=m["first"], exclude=base_exclude)
            if not failing:
                failing = ctest(build_dir, logs / f"{name}.test.log", exclude=exclusion(base_exclude, m.get("first")))
            seconds = time.monotonic() - started
            if failing:
                counts["CAUGHT"] += 1
                print(f"CAUGHT    {name}  by {', '.join(failing)}  ({seconds:.0f} s)", flush=True)
            else:
                counts["SURVIVED"] += 1
                print(f"SURVIVED  {name}  {m['file']}: {m['sees']}", flush=True)
        finally:
            # A fresh time on the restored file makes the next build compile it again.
            write(path, original)

    # Leave the scratch build matching the sources for the next run.
    build(build_dir, logs / "final-build.log", args.jobs)
    ran = len(mutants) - counts["E2E-ONLY"]
    print(f"Summary: {len(mutants)} faults: {counts['CAUGHT']} caught, {counts['SURVIVED']} survived, "
          f"{counts['STALE']} stale, {counts['BROKEN']} broken"
          + (f", {counts['E2E-ONLY']} left to the end-to-end suite" if counts["E2E-ONLY"] else "")
          + f" ({ran} run)")
    return 0 if counts["SURVIVED"] + counts["STALE"] + counts["BROKEN"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

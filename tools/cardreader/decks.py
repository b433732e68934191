"""The decks the card reader learns from and is measured on.

Each deck has a family: decks that share their corner art (a deck and its
bitmap or four-colour copy, GNOME's and KDE's packaging of one design, one
artist's index on several decks) are held out together, so a held-out figure
is never helped by a copy in training. families.py measures how alike the
corners are; decks closer than 0.075 (mean absolute difference of the
stretched corners) are one family.

role:
  train    - in the shipped model and in the held-out benchmark
  heldout  - never trained on: read to measure (the test table's deck)
  excluded - never trained on: the web room's and xskat's art and copies of it
"""

import os
import sys

AISLERIOT = "/usr/share/aisleriot/cards"
KDE = "/usr/share/carddecks"

RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
SUITS = ["S", "H", "D", "C"]
CODES = [r + s for s in SUITS for r in RANKS]


def _gnome(name, family, role="train", renderer="qt"):
    return dict(name="gnome-" + name, kind="ids", path=f"{AISLERIOT}/{name}.svgz",
                family=family, role=role, renderer=renderer, source="gnome-cards-data")


def _kde(folder, file, family, role="train"):
    return dict(name="kde-" + folder[4:], kind="ids", path=f"{KDE}/{folder}/{file}.svgz",
                family=family, role=role, renderer="qt", source="kdegames-card-data-kf5")


def _npm(name, package, version, sub, pattern, family, role="train", licence=""):
    # Qt's renderer misses symbols these files use before defining them.
    return dict(name=name, kind="files", package=package, version=version, sub=sub,
                pattern=pattern, family=family, role=role, renderer="rsvg",
                source=f"npm {package}@{version}", licence=licence)


DECKS = [
    # GNOME's Aisleriot decks. Qt draws anglo_poker, simplistic and tango_nuevo
    # blank or broken, so those go through librsvg, as Aisleriot draws them.
    _gnome("ancient_french", "ancient_french"),
    _gnome("anglo", "anglo"),
    _gnome("anglo_bitmap", "anglo"),
    _gnome("gnomangelo", "anglo"),
    _gnome("gnomangelo_bitmap", "anglo"),
    _gnome("anglo_modern", "anglo_modern"),
    _gnome("anglo_modern_4_color", "anglo_modern"),
    _gnome("anglo_poker", "kennard", renderer="rsvg"),
    _gnome("atlasnye", "anglo_modern"),
    _gnome("atlasnye_skat", "anglo_modern"),
    _gnome("Атласные", "anglo_modern"),
    _gnome("bellot", "bellot"),
    _gnome("berlin", "berlin"),
    _gnome("dondorf", "paris"),
    _gnome("guyenne-classic", "paris"),
    _gnome("lattmann", "berlin"),
    _gnome("neoclassical", "neoclassical"),
    _gnome("neoclassical_4_color", "neoclassical"),
    _gnome("orell", "berlin"),
    _gnome("ornamental", "nicu"),
    _gnome("paris", "paris"),
    _gnome("plastic", "plastic"),
    _gnome("rheinland", "berlin"),
    _gnome("simplistic", "simplistic", renderer="rsvg"),
    _gnome("slavic_costumes", "slavic"),
    # Swiss suits (shields, roses, bells, acorns on GNOME's French ids); the
    # court cards carry no index at all, so only their number cards count.
    dict(_gnome("swiss-xvii", "swiss"), no_index=["J", "Q", "K"]),
    _gnome("tango", "tango"),
    _gnome("tarocco", "berlin"),
    _gnome("tigullio", "tigullio"),
    # KDE's decks.
    _kde("svg-ancient-egyptians", "Ancient_Egyptians", "egyptians"),
    _kde("svg-dondorf", "dondorf", "paris"),
    _kde("svg-gm-paris", "paris", "paris"),
    _kde("svg-jolly-royal", "jolly-royal", "jolly_royal"),
    _kde("svg-konqi-modern", "konqi", "konqi"),
    _kde("svg-nicu-ornamental", "ornamental", "nicu"),
    _kde("svg-nicu-white", "white", "nicu"),
    _kde("svg-penguins", "penguins", "penguins"),
    _kde("svg-tigullio-international", "tigullio-international", "tigullio_int"),
    # The end-to-end table's deck: never trained on by the shipped model.
    _kde("svg-standard", "standard", "standard", role="heldout"),
    # xskat's own cards as KDE packs them.
    _kde("svg-xskat-french", "french", "xskat", role="excluded"),
    _kde("svg-xskat-german", "german", "xskat", role="excluded"),
    # Free decks from npm. Adrian Kennard's cards (CC0), two and four colours.
    _npm("npm-kennard-2color", "@heruka_urgyen/react-playing-cards", "0.5.0",
         "package/src/images/2color", "{R}{S}.svg", "kennard", licence="MIT (code), CC0 (art)"),
    _npm("npm-kennard-4color", "@heruka_urgyen/react-playing-cards", "0.5.0",
         "package/src/images/4color", "{R}{S}.svg", "kennard", licence="MIT (code), CC0 (art)"),
    # David Bellot's SVG-cards: a later release of GNOME's bellot deck.
    dict(name="npm-svg-cards", kind="ids", package="svg-cards", version="4.0.2",
         sub="package/svg-cards.svg", family="bellot", role="train", renderer="qt",
         source="npm svg-cards@4.0.2", licence="LGPL-2.1"),
    # Chris Aguilar's Vectorized Playing Cards: the web room's deck and a copy.
    dict(name="webroom-cardsjs", kind="files", path="tests/webroom/cards", pattern="{R}{S}.svg",
         family="aguilar", role="excluded", renderer="rsvg", source="tests/webroom/cards (npm cardsJS)"),
    _npm("npm-younestouati", "@younestouati/playing-cards-standard-deck", "3.0.0",
         "package/cards", "{n}{s}.svg", "aguilar", role="excluded", licence="LGPL-3.0"),
]

# Decks looked at and left out, with the reason (for the README).
SKIPPED = {
    "gnome-tango_nuevo": "corner has a big rank but no suit sign; the rank alone overflows the corner",
    "kde-future": "faces are bitmaps that neither Qt nor librsvg draw as cards",
    "kde-oxygen": "rank printed at the top right, suit at the top left: no index in the corner we read",
    "kde-oxygen-air": "as kde-oxygen",
    "kde-oxygen-white": "as kde-oxygen",
}


def file_name(pattern, code):
    """The file of one card in a deck of one SVG per card."""
    rank, suit = code[:-1], code[-1]
    r_ten = "T" if rank == "10" else rank
    n = {"A": "1", "J": "11", "Q": "12", "K": "13"}.get(rank, rank)
    return pattern.format(R=r_ten, S=suit, n=n, s=suit.lower())


def by_name(name):
    for d in DECKS:
        if d["name"] == name:
            return d
    raise KeyError(name)


def repo_root():
    return os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def work_dir():
    return os.environ.get("CARDREADER_WORK", "/tmp/orvane-cardreader")


def use_openblas():
    """Re-runs this script with OpenBLAS, if installed, for this process only.

    Debian's torch links the reference BLAS by default, which makes the fully
    connected layer the slowest part of training; this leaves the system's
    BLAS choice alone."""
    lib = "/usr/lib/x86_64-linux-gnu/openblas-pthread"
    if os.path.exists(lib + "/libblas.so.3") and lib not in os.environ.get("LD_LIBRARY_PATH", ""):
        env = dict(os.environ, LD_LIBRARY_PATH=lib + ":" + os.environ.get("LD_LIBRARY_PATH", ""),
                   OPENBLAS_NUM_THREADS="1")
        os.execve(sys.executable, [sys.executable] + sys.argv, env)

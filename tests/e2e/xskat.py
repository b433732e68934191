#!/usr/bin/python3
"""Plays Debian's xskat on the test desktop, for the table watcher's end-to-end test.

  xskat.py play DIR SEED DEALER    a player at xskat's table, taking commands on stdin
  xskat.py faces FACES REFS         checks learned faces against pictures of xskat's cards
  xskat.py record DIR SEED SKIP DEALER OUT
                                    looks at xskat's trick area across one game, named by its
                                    log: OUT/NN-*.png and OUT/manifest.txt

The player sits at the bottom of xskat's table (xskat's player 1) and always
passes in the bidding; xskat's own hint (-hint, "which card the computer would
play") says which card to play, so every play is legal and the same from run to
run. The games come from a fixed deal sequence (-game: random_seed SEED 0
DEALER), so xskat deals and plays the same games each time; a rehearsal plays
them first with nobody watching, and xskat's game log (-log) then tells every
card, seat, trick winner, game type and declarer of the games played again.

Commands, a line each; events are printed a line each:

  rehearse GAMES  plays GAMES games alone, then closes xskat  -> "rehearsed GAMES"
                  DIR/games: a line per game, "game G DECLARER TYPE SKAT1 SKAT2 MYSEAT",
                  then per trick "trick G T SEAT CODE SEAT CODE SEAT CODE WINNER" (seats in the
                  strip's Skat words, Forehand first); DIR/refs/CODE.png: each card as xskat draws it
  recall DIR GAMES  takes a rehearsal of the same deals from another player's DIR instead
  start           xskat again, the same games                 -> "ready WINDOW X Y W H" (the trick
                  area on the screen, after the start-up box)
  deal            the next game dealt and bid (the player passes) -> "dealt G" once the play
                  starts: the first lead on the table, or the player to lead
  next            the next card played: a whole trick taken away first, the player's card
                  played when it is the player's turn          -> "rest G T I SEAT CODE"
                  once it lies still where xskat shows that seat's cards, checked pixel for
                  pixel against the rehearsal's picture of CODE
  finish          the last trick taken away, the game's log compared with the rehearsal's
                                                               -> "over G"
  quit            xskat closed                                 -> "bye"

Anything wrong ends the player with "error WHAT" and exit code 1 (DIR/failure.png: what xskat
showed). Every wait has a deadline (XSKAT_DEADLINE seconds, 20 by default); XSKAT_DEBUG=1 says
on standard error what the player sees and does.

Cards are our codes: rank a k q j 10 9 8 7, suit s h d c ("js", "10d").
"""
import os
import re
import signal
import struct
import subprocess
import sys
import time
import zlib

# xskat's own look at its default size (960x600 on a 1280x1024 screen).
WINDOW_SIZE = (960, 600)
CARD = (90, 140)
TABLE = (204, 204, 204)
RED = (255, 0, 0)
# Where each of xskat's players' cards lie in a trick (-notrickl2r, as Debian's xskat shows them
# unasked; -trickl2r lays them in the order played instead): the left computer's at the left,
# the player's in the middle, the right computer's at the right.
SLOT_X = {"left": 338, "user": 434, "right": 530}
SLOT_Y = 217
TRICK_AREA = (338, 217, 530 + CARD[0] - 338, CARD[1])  # x y w h in the window
# The player's hand: the hint is a red line over the card xskat would play.
HINT_ROW = 450
HAND_Y = 530
# A click on the table takes a whole trick away (-tdelay over 10 s: xskat waits for it).
TAKE_AWAY = (480, 150)
# Buttons: the bidding's pass (right of the bid); Continue of the start-up box, the menu and the result.
PASS_BUTTON = (528, 388)
CONTINUE = {"start": (480, 449), "menu": (555, 506), "result": (565, 460)}
CLOCKWISE = ["user", "left", "right"]  # xskat's players 1, 2, 3: the deal goes clockwise
SEATS = ["Forehand", "Middlehand", "Rearhand"]
RANKS = {"a": "a", "k": "k", "q": "q", "j": "j", "10": "10", "9": "9", "8": "8", "7": "7"}
SUITS = {"spade": "s", "heart": "h", "diamond": "d", "club": "c"}
TYPES = {"grand": "Grand", "club": "Clubs", "spade": "Spades", "heart": "Hearts", "diamond": "Diamonds", "null": "Null"}

DEADLINE = float(os.environ.get("XSKAT_DEADLINE", "20"))


class Failure(Exception):
    pass


def debug(*what):
    """What the player sees and does, on standard error, with XSKAT_DEBUG set."""
    if os.environ.get("XSKAT_DEBUG"):
        print(*what, file=sys.stderr, flush=True)


def until(what, condition, deadline=None):
    """Polls condition every 50 ms until it returns something true, which it returns."""
    end = time.monotonic() + (deadline or DEADLINE)
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


# -- Pictures -----------------------------------------------------------------


class Picture:
    """RGB pixels, row by row, of a part of a window whose top left corner is at left, top."""

    def __init__(self, width, height, rgb, left=0, top=0):
        self.width, self.height, self.rgb, self.left, self.top = width, height, rgb, left, top

    def pixel(self, x, y):
        i = ((y - self.top) * self.width + x - self.left) * 3
        return tuple(self.rgb[i : i + 3])

    def row(self, y):
        return self.rgb[(y - self.top) * self.width * 3 : (y - self.top + 1) * self.width * 3]

    def crop(self, x, y, w, h):
        x, y = x - self.left, y - self.top
        rows = [self.rgb[((y + r) * self.width + x) * 3 : ((y + r) * self.width + x + w) * 3] for r in range(h)]
        return Picture(w, h, b"".join(rows))

    def save(self, path):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[r * stride : (r + 1) * stride] for r in range(self.height))
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            out.write(chunk(b"IEND", b""))

    @staticmethod
    def load(path):
        """Any picture ImageMagick reads, as RGB (a learned face may have an alpha channel)."""
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        return Picture(int(header[1]), int(header[2]), ppm[header.end() :])


# -- xskat's window -----------------------------------------------------------


class Window:
    def __init__(self):
        from Xlib import X, display

        self.X = X
        self.display = display.Display()
        self.window = None

    def find(self):
        X = self.X

        def search(node):
            try:
                children = node.query_tree().children
            except Exception:
                return None  # a window that went away while searched
            for child in children:
                try:
                    cls = child.get_wm_class()
                    viewable = child.get_attributes().map_state == X.IsViewable
                except Exception:
                    continue
                if cls and cls[1] == "xskat" and viewable:
                    return child
                found = search(child)
                if found:
                    return found
            return None

        self.window = search(self.display.screen().root)
        return self.window

    def look(self, x=0, y=0, w=None, h=None):
        """The window's pixels, or those of a part of it (a whole look takes a tenth of a second)."""
        g = self.window.get_geometry()
        if (g.width, g.height) != WINDOW_SIZE:
            raise Failure("xskat's window is %dx%d, not its default %dx%d" % (g.width, g.height, *WINDOW_SIZE))
        w, h = w or g.width, h or g.height
        bgrx = self.window.get_image(x, y, w, h, self.X.ZPixmap, 0xFFFFFFFF).data
        rgb = bytearray(w * h * 3)
        rgb[0::3] = bgrx[2::4]
        rgb[1::3] = bgrx[1::4]
        rgb[2::3] = bgrx[0::4]
        return Picture(w, h, bytes(rgb), x, y)

    def table(self):
        """The trick area and a margin round it."""
        x, y, w, h = TRICK_AREA
        return self.look(x - 10, y - 10, w + 20, h + 20)

    def hand_marks(self):
        return self.look(0, HINT_ROW - 2, WINDOW_SIZE[0], 5)

    def dialogs(self):
        return self.look(0, 100, WINDOW_SIZE[0], 440)

    def origin(self):
        """The window's top left corner on the screen."""
        t = self.window.translate_coords(self.display.screen().root, 0, 0)
        return -t.x, -t.y

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", str(self.window.id), str(x), str(y), "click", "1"],
                       check=True)


# -- What the table shows ----------------------------------------------------


def slot_box(player):
    return (SLOT_X[player], SLOT_Y, *CARD)


def card_in(look, player):
    """The card lying in a player's place: its pixels, or None while the place shows the table."""
    x, y, w, h = slot_box(player)
    # Points inside the card that neither the skat's backs (during the bidding) nor a
    # card's outline sliding in can cover all at once.
    points = [(x + 12, y + 20), (x + w - 12, y + 20), (x + 12, y + h - 20), (x + w - 12, y + h - 20),
              (x + w // 2, y + h // 2)]
    shown = sum(look.pixel(px, py) != TABLE for px, py in points)
    # The card's edge: the table just outside it, its black border just inside.
    edges = look.pixel(x - 1, y + h // 2) == TABLE and look.pixel(x + w, y + h // 2) == TABLE
    return look.crop(x, y, w, h) if shown == len(points) and edges else None


def hint(look):
    """The x of the card xskat would play from the player's hand, while it is the player's turn."""
    xs = [x for x in range(look.width) if look.pixel(x, HINT_ROW) == RED]
    if not xs or not 50 <= max(xs) - min(xs) <= CARD[0]:
        return None
    # A button's focus frame (a dialog over the hand) is red above and below too.
    if any(look.pixel(x, HINT_ROW - 2) == RED or look.pixel(x, HINT_ROW + 2) == RED for x in xs):
        return None
    return (min(xs) + max(xs)) // 2


def focused_button(look):
    """The box of the focus frame of a dialog's default button, if a dialog shows: its sides
    dotted in red, a pixel on and a pixel off, row by row (no card's red is dotted so)."""
    sides = []
    rows = {y: look.row(y) for y in range(look.top, look.top + look.height)}

    def red(y, x):
        return rows[y][(x - look.left) * 3 : (x - look.left) * 3 + 3] == b"\xff\x00\x00"

    for y in range(look.top, look.top + look.height - 12, 4):
        start = 0
        while True:
            i = rows[y].find(b"\xff\x00\x00", start)
            if i < 0:
                break
            start = i + 1
            if i % 3:
                continue
            x = look.left + i // 3
            if x + 1 >= look.left + look.width:
                continue
            # The dot moves a pixel sideways from row to row, for 12 rows.
            step = 1 if red(y + 1, x + 1) else -1 if red(y + 1, x - 1) else 0
            if step and all(red(y + j, x + (step if j % 2 else 0)) and not red(y + j, x + (0 if j % 2 else step))
                            for j in range(12)):
                sides.append((min(x, x + step), y))
    for x0, y0 in sides:
        for x1, y1 in sides:
            if 60 <= x1 - x0 <= 200 and abs(y1 - y0) <= 8:
                top = y0
                while red(top - 1, x0) or red(top - 1, x0 + 1):
                    top -= 1
                bottom = y0
                while bottom + 1 < look.top + look.height and (red(bottom + 1, x0) or red(bottom + 1, x0 + 1)):
                    bottom += 1
                return x0, top, x1 + 1, bottom
    return None


def dialog(look):
    """Which dialog's button has the focus: "start", "menu", "bid", "passed", "result", or None."""
    box = focused_button(look)
    if not box:
        return None
    cx, cy = (box[0] + box[2]) // 2, (box[1] + box[3]) // 2
    debug("focus frame", box)
    if 370 <= cy <= 400:
        return "bid"
    if 400 < cy <= 415:
        return "passed"  # all passed: the skat face up, Replay or Continue
    if 440 <= cy <= 455 and cx < 520:
        return "start"
    if 450 <= cy <= 470:
        return "result"
    if 495 <= cy <= 520:
        return "menu"
    return "unknown at %d,%d" % (cx, cy)


# -- xskat's game log -----------------------------------------------------------

CARD_RE = re.compile(r"\b(club|spade|heart|diamond)([ _])(a|k|q|j|10|9|8|7)\b", re.IGNORECASE)


def code(suit, rank):
    return RANKS[rank.lower()] + SUITS[suit.lower()]


def parse_log(text):
    """Each game of the log: its tricks (each card's player, the leader's and winner's), skat, declarer, type."""
    games = []
    for block in text.split("=" * 40):
        if "played" not in block and "Skat is" not in block:
            continue
        lines = block.split("\n")
        rules = [i for i, line in enumerate(lines) if line.startswith("----")]
        tricks = []
        for line in lines[rules[0] + 1 : rules[1]]:
            cards = CARD_RE.findall(line)
            if not cards:
                continue
            if len(cards) != 3:
                raise Failure("a trick of the log without three cards: " + line)
            row = {}
            winner = leader = None
            for player, (suit, gap, rank) in zip(CLOCKWISE, cards):
                row[player] = code(suit, rank)
                if suit.isupper():
                    winner = player
                if gap == "_":
                    leader = player
            tricks.append({"cards": row, "winner": winner, "leader": leader})
        skat = re.search(r"Skat is: (\w+ \w+),(\w+ \w+)", block)
        played = re.search(r"^(.*) played (.*)$", block, re.MULTILINE)
        if not skat or not played:
            raise Failure("a game of the log without its skat or game: " + block)
        skat_cards = [code(*c.split()) for c in skat.groups()]
        who = played[1].strip().lower()
        declarer = "left" if who.endswith("left") else "right" if who.endswith("right") else "user"
        words = played[2].lower().split()
        if words[0] not in TYPES or any(w in ("ouvert", "revolution") for w in words):
            raise Failure("a game the test does not follow: " + played[0])
        seed = re.search(r"random_seed (\d+) (\d+) (\d+)", block)
        games.append({"tricks": tricks, "skat": skat_cards, "declarer": declarer, "type": TYPES[words[0]],
                      "words": played[2].strip(), "seed": seed.groups() if seed else None, "text": block})
    return games


# -- The player ---------------------------------------------------------------


MANIFEST_HEADER = """\
# Looks at xskat's trick area across one game (tests/e2e/xskat.py record DIR %d %d %d OUT):
# xskat 4.0 (Debian), its window at its default 960x600, each look the trick area and
# 10 pixels round it (302x160). The cards are 90x140; a trick's cards lie where their
# players sit: the left computer's at x 10, the player's at 106, the right computer's at
# 202 (y 10). The declarer %s, playing %s; the skat, never shown: %s %s.
# Columns: the look; its newest card and that card's seat; what lies in each place
# (- none). 01 is the bidding (the skat face down in the middle); the last is the result
# box over the table.
"""


class Player:
    def __init__(self, workdir, seed, dealer):
        self.dir = workdir
        self.seed, self.dealer = int(seed), int(dealer)
        self.window = Window()
        self.process = None
        self.game = 0  # the game being played, from 1
        self.skip = 0  # games of the deal sequence left out before the first
        self.on_bid = None  # called when the player is asked to bid
        self.refs = {}
        self.script = []  # the rehearsed games
        self.pending = []  # the cards of the game still to come, in order
        os.makedirs(os.path.join(workdir, "refs"), exist_ok=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    # xskat's players for a game: the dealer turns clockwise from game to game.
    def seats(self, game):
        dealer = (self.dealer - 1 + game - 1) % 3
        forehand = (dealer + 1) % 3
        return {CLOCKWISE[(forehand + i) % 3]: SEATS[i] for i in range(3)}

    def launch(self, log):
        for name in ("xskat.lst", "xskat.opt", log):
            if os.path.exists(self.path(name)):
                os.remove(self.path(name))
        with open(self.path("deals"), "w") as deals:
            deals.write("random_seed %d %d %d\n" % (self.seed, self.skip, self.dealer))
        args = ["/usr/games/xskat", "-lang", "english", "-geometry", "+0+0", "-tdelay", "99", "-hint",
                "-noshortcut", "-notrickl2r", "-fastdeal", "-log", self.path(log), "-list", self.path("xskat.lst"),
                "-opt", self.path("xskat.opt"), "-game", self.path("deals")]
        self.process = subprocess.Popen(args, stdout=open(self.path("xskat.out"), "w"), stderr=subprocess.STDOUT)
        self.logname = log
        self.game = 0
        until("xskat's window", self.window.find)
        # The start-up box takes clicks only once it is drawn.
        until("xskat's start-up box", lambda: dialog(self.window.dialogs()) == "start")

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(DEADLINE)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def take_away(self):
        """Clicks the table, once its trick lies whole, and waits until each card of the trick
        has gone (the next lead may come at once, in its leader's place)."""
        table = self.window.table()
        before = {p: card_in(table, p) for p in CLOCKWISE}
        self.window.click(*TAKE_AWAY)

        def gone():
            for p in CLOCKWISE:
                now = self.still_card(p)
                if now is None or now.rgb == before[p].rgb:
                    # Gone, or still there; a place being redrawn is looked at again.
                    if now is not None or card_in(self.window.table(), p) is not None:
                        return False
            return True

        until("the trick to be taken away", gone)

    def press(self, kind, button):
        """Clicks a dialog's button, then waits until that dialog has gone."""
        self.window.click(*button)
        until("xskat's %s dialog to go" % kind, lambda: dialog(self.window.dialogs()) != kind)

    def deal(self):
        kind = dialog(self.window.dialogs())
        if kind not in ("start", "result"):
            raise Failure("no start-up box or result to go on from, but " + str(kind))
        self.game += 1
        # The start-up box's Continue opens xskat's menu, whose Continue deals.
        self.press(kind, CONTINUE[kind])
        if kind == "start":
            until("xskat's menu", lambda: dialog(self.window.dialogs()) == "menu")
            self.press("menu", CONTINUE["menu"])
        self.trick = 0
        self.on_table = []
        self.pending = []
        if self.script:
            g = self.script[self.game - 1]
            for t, trick in enumerate(g["tricks"]):
                for i, player in enumerate(trick["order"]):
                    self.pending.append((t, i, player, trick["cards"][player]))
        # The bidding: the player passes whenever asked, until the play starts.
        seats = self.seats(self.game)
        forehand = next(p for p, s in seats.items() if s == "Forehand")

        def started():
            kind = dialog(self.window.dialogs())
            if kind == "bid":
                if self.on_bid:
                    self.on_bid()
                self.press("bid", PASS_BUTTON)
                return False
            if kind:
                raise Failure("a dialog during the bidding: " + kind)
            if forehand == "user":
                return hint(self.window.hand_marks()) is not None
            return card_in(self.window.table(), forehand) is not None

        until("the play to start", started)
        return "dealt %d" % self.game

    def still_card(self, player):
        """The card in the player's place once two looks 50 ms apart agree on it."""
        first = card_in(self.window.table(), player)
        if not first:
            return None
        time.sleep(0.05)
        second = card_in(self.window.table(), player)
        return second if second and second.rgb == first.rgb else None

    def next(self, rehearsing=False):
        if len(self.on_table) == 3:
            # The whole trick lies there until a click takes it away.
            self.take_away()
            self.on_table = []
            self.trick += 1
        # Whose card comes next: the player's when xskat hints, else the next computer's.
        seats = self.seats(self.game)
        if self.on_table:
            player = CLOCKWISE[(CLOCKWISE.index(self.on_table[-1]) + 1) % 3]
        elif self.trick == 0:
            player = next(p for p, s in seats.items() if s == "Forehand")
        else:
            player = self.last_winner
        if player == "user":
            x = until("xskat's hint for the player's card", lambda: hint(self.window.hand_marks()))
            self.window.click(x, HAND_Y)
        debug("waiting for", player, "in trick", self.trick + 1, "after", self.on_table)
        face = until("%s's card of trick %d" % (player, self.trick + 1), lambda: self.still_card(player))
        self.on_table.append(player)
        i = len(self.on_table) - 1
        if rehearsing:
            self.seen.append((self.game, self.trick, i, player, face))
            return None
        t, want_i, want_player, want = self.pending.pop(0)
        if (t, want_i, want_player) != (self.trick, i, player):
            raise Failure("xskat played otherwise than rehearsed: %s in trick %d, place %d; rehearsed: %s in %d, %d"
                          % (player, self.trick + 1, i + 1, want_player, t + 1, want_i + 1))
        ref = self.refs[want]
        # Checked against the rehearsal's picture: a card still being drawn is looked at again.
        until("%s to lie in %s's place as rehearsed" % (want, player),
              lambda: (self.still_card(player) or face).rgb == ref.rgb)
        if i == 2:
            self.last_winner = self.script[self.game - 1]["tricks"][self.trick]["winner"]
        return "rest %d %d %d %s %s" % (self.game, self.trick + 1, i + 1, seats[player], want)

    def finish(self):
        self.take_away()

        def logged():
            try:
                with open(self.path(self.logname)) as log:
                    return len(parse_log(log.read())) >= self.game
            except FileNotFoundError:
                return False

        until("xskat's log of game %d" % self.game, logged)
        until("xskat's result", lambda: dialog(self.window.dialogs()) == "result")
        return "over %d" % self.game

    def play_alone(self, after_card=lambda: None):
        """A whole game with nobody watching, from the deal to the result."""
        self.deal()
        while True:
            self.next(rehearsing=True)
            after_card()
            if len(self.on_table) == 3:
                # Who takes the trick is the log's to say; the next card tells who leads.
                if self.trick == 9:
                    break
                self.take_away()
                self.on_table = []
                self.trick += 1
                self.last_winner = until("the next lead", self.lead_of_trick)
        self.finish()

    def rehearse(self, games):
        self.launch("rehearsal.log")
        self.seen = []
        self.script = []
        for _ in range(games):
            self.play_alone()
        self.close()
        with open(self.path("rehearsal.log")) as log:
            logged = parse_log(log.read())
        return self.write_script(logged, games)

    def record(self, out):
        """Looks at the trick area across one game, each named by the log: the fixtures of
        the watcher's unit tests."""
        self.launch("fixtures.log")
        self.seen = []
        looks = []

        def look(name):
            looks.append((name, self.window.table(), self.trick, list(self.on_table)))

        self.on_bid = lambda: None if looks else look("bidding")
        self.play_alone(lambda: look("trick%d-card%d" % (self.trick + 1, len(self.on_table)))
                        if self.trick < 3 or (self.trick == 9 and len(self.on_table) == 3) else None)
        look("result")
        self.close()
        with open(self.path("fixtures.log")) as log:
            game = parse_log(log.read())[0]
        seats = self.seats(1)
        lines = []
        for n, (name, picture, trick, on_table) in enumerate(looks, 1):
            file = "%02d-%s.png" % (n, name)
            picture.save(os.path.join(out, file))
            if name == "result":
                on_table = []
            cards = {p: game["tricks"][trick]["cards"][p] for p in on_table}
            newest = "%s %s" % (cards[on_table[-1]], seats[on_table[-1]]) if on_table else "- -"
            lines.append("%-24s %-14s %s" % (file, newest, " ".join("%s=%s" % (p, cards.get(p, "-")) for p in CLOCKWISE)))
        with open(os.path.join(out, "manifest.txt"), "w") as manifest:
            manifest.write(MANIFEST_HEADER % (self.seed, self.skip, self.dealer, seats[game["declarer"]],
                                              game["words"], *game["skat"]))
            manifest.write("\n".join(lines) + "\n")
        return "recorded %d looks; %s played %s" % (len(looks), seats[game["declarer"]], game["words"])

    def lead_of_trick(self):
        """Who leads: the player when xskat hints, else the computer whose card lies there."""
        if hint(self.window.hand_marks()) is not None:
            return "user"
        for p in ("left", "right"):
            if self.still_card(p) is not None:
                return p
        return None

    def write_script(self, logged, games):
        if len(logged) != games:
            raise Failure("xskat logged %d games, %d played" % (len(logged), games))
        lines = []
        for g, game in enumerate(logged, 1):
            seats = self.seats(g)
            if game["declarer"] == "user":
                raise Failure("game %d: the player, who passes, declared" % g)
            if len(game["tricks"]) != 10:
                raise Failure("game %d (%s) ended after %d tricks" % (g, game["words"], len(game["tricks"])))
            leader = next(p for p, s in seats.items() if s == "Forehand")
            for trick in game["tricks"]:
                if trick["leader"] not in (None, leader):
                    raise Failure("game %d: xskat's log has %s lead, not %s" % (g, trick["leader"], leader))
                trick["order"] = [CLOCKWISE[(CLOCKWISE.index(leader) + i) % 3] for i in range(3)]
                leader = trick["winner"]
            user = seats["user"]
            lines.append("game %d %s %s %s %s %s" % (g, seats[game["declarer"]], game["type"], *game["skat"], user))
            for t, trick in enumerate(game["tricks"], 1):
                cards = " ".join("%s %s" % (seats[p], trick["cards"][p]) for p in trick["order"])
                lines.append("trick %d %d %s %s" % (g, t, cards, seats[trick["winner"]]))
        # The pictures seen, named by the log.
        for g, t, i, player, face in self.seen:
            card = logged[g - 1]["tricks"][t]["cards"][player]
            if card in self.refs and self.refs[card].rgb != face.rgb:
                raise Failure("xskat drew %s differently in two places" % card)
            self.refs[card] = face
        for card, face in self.refs.items():
            face.save(self.path("refs/%s.png" % card))
        self.script = logged
        self.rehearsal = [g["text"] for g in logged]
        with open(self.path("games"), "w") as out:
            out.write("\n".join(lines) + "\n")
        return "rehearsed %d" % games

    def recall(self, other, games):
        """A rehearsal made before with the same deals, in another DIR: its log and pictures."""
        self.seen = []
        self.refs = {}
        for name in os.listdir(os.path.join(other, "refs")):
            self.refs[name[:-4]] = Picture.load(os.path.join(other, "refs", name))
        with open(os.path.join(other, "rehearsal.log")) as log:
            text = log.read()
        with open(self.path("rehearsal.log"), "w") as copy:
            copy.write(text)
        logged = parse_log(text)
        if [g["seed"] for g in logged][:1] != [(str(self.seed), "0", str(self.dealer))]:
            raise Failure("the rehearsal in %s was of other deals" % other)
        self.write_script(logged, games)
        return "rehearsed %d" % games

    def start(self):
        self.launch("xskat.log")
        ox, oy = self.window.origin()
        x, y, w, h = TRICK_AREA
        return "ready %d %d %d %d %d" % (self.window.window.id, ox + x, oy + y, w, h)

    def check_log(self):
        with open(self.path(self.logname)) as log:
            logged = parse_log(log.read())
        text = logged[self.game - 1]["text"]
        if text != self.rehearsal[self.game - 1]:
            raise Failure("game %d's log differs from the rehearsal's:\n%s\n--- rehearsed:\n%s"
                          % (self.game, text, self.rehearsal[self.game - 1]))


def play(workdir, seed, dealer):
    player = Player(workdir, seed, dealer)

    def say(line):
        print(line, flush=True)

    signal.signal(signal.SIGTERM, lambda *_: (player.close(), sys.exit(0)))
    try:
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            command = words[0]
            if command == "rehearse":
                say(player.rehearse(int(words[1])))
            elif command == "recall":
                say(player.recall(words[1], int(words[2])))
            elif command == "start":
                say(player.start())
            elif command == "deal":
                say(player.deal())
            elif command == "next":
                say(player.next())
            elif command == "finish":
                result = player.finish()
                player.check_log()
                say(result)
            elif command == "quit":
                player.close()
                say("bye")
                return 0
            else:
                raise Failure("unknown command " + command)
    except Exception as failure:  # a Failure, or a fault of the player itself
        say("error " + (str(failure) if isinstance(failure, Failure) else repr(failure)).replace("\n", "\n  "))
        # What xskat showed, for whoever reads the failure.
        if player.window.window:
            try:
                player.window.look().save(player.path("failure.png"))
            except Exception:
                pass
        player.close()
        return 1
    player.close()
    return 0


# -- Learned faces --------------------------------------------------------------

SHIFT = 4  # how far a learned face may be cut off the card's own box, in pixels


def difference(face, ref, dx, dy, enough=float("inf")):
    """Mean difference (0-255) where the face, moved by dx, dy, lies over the reference picture;
    stops early once it is past enough."""
    total = pixels = 0
    x0, x1 = max(0, -dx), min(face.width, ref.width - dx)
    if x1 - x0 < ref.width // 2:
        return float("inf")
    for y in range(max(0, -dy), min(face.height, ref.height - dy)):
        a = face.rgb[(y * face.width + x0) * 3 : (y * face.width + x1) * 3]
        b = ref.rgb[((y + dy) * ref.width + x0 + dx) * 3 : ((y + dy) * ref.width + x1 + dx) * 3]
        pixels += x1 - x0
        if a != b:
            total += sum(abs(p - q) for p, q in zip(a, b)) / 3
            if total / (face.width * face.height) > enough:
                return float("inf")
    return total / pixels if pixels * 2 >= ref.width * ref.height else float("inf")


def nearest(face, ref):
    """The best difference over the shifts a face may be cut by, and that shift."""
    shifts = sorted(((dx, dy) for dx in range(-SHIFT, SHIFT + 1) for dy in range(-SHIFT, SHIFT + 1)),
                    key=lambda s: abs(s[0]) + abs(s[1]))
    best, where = float("inf"), (0, 0)
    for dx, dy in shifts:
        d = difference(face, ref, dx, dy, best)
        if d < best:
            best, where = d, (dx, dy)
    return best, where


def check_faces(faces_dir, refs_dir):
    """Each learned face against xskat's picture of its card: the same pixels, cut at most a few
    pixels off, and nearer than any other card's picture at that cut. Prints a line per face;
    ends with 1 when any is wrong."""
    refs = {name[:-4]: Picture.load(os.path.join(refs_dir, name))
            for name in sorted(os.listdir(refs_dir)) if name.endswith(".png")}
    faces = sorted(os.path.join(d, f) for d, _, files in os.walk(faces_dir) for f in files if f.endswith(".png"))
    wrong = 0
    for path in faces:
        card = os.path.basename(path)[:-4].lower()
        card = "10" + card[1:] if card.startswith("t") else card  # the strip writes the ten as T
        where = os.path.relpath(path, faces_dir)
        face = Picture.load(path)
        if card not in refs:
            print("wrong %s: no picture of %s from xskat's table" % (where, card))
            wrong += 1
            continue
        own, (dx, dy) = nearest(face, refs[card])
        others = sorted((difference(face, ref, dx, dy), name) for name, ref in refs.items() if name != card)
        if own > 2 or others[0][0] <= own:
            # What it is instead, wherever it was cut.
            like = min((nearest(face, ref)[0], name) for name, ref in refs.items())
            print("wrong %s: %.1f unlike xskat's %s; it is most like %s (%.1f)" % (where, own, card, like[1], like[0]))
            wrong += 1
        else:
            print("ok %s: %.1f at %+d%+d, the next nearest %s %.1f" % (where, own, dx, dy, others[0][1], others[0][0]))
    if not faces:
        print("no faces in " + faces_dir)
        return 1
    return 1 if wrong else 0


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "play":
        sys.exit(play(*sys.argv[2:]))
    if len(sys.argv) == 7 and sys.argv[1] == "record":
        _, _, workdir, seed, skip, dealer, out = sys.argv
        player = Player(workdir, seed, dealer)
        player.skip = int(skip)
        try:
            print(player.record(out))
        finally:
            player.close()
        sys.exit(0)
    if len(sys.argv) == 4 and sys.argv[1] == "faces":
        sys.exit(check_faces(*sys.argv[2:]))
    print(__doc__, file=sys.stderr)
    sys.exit(2)

#!/usr/bin/env python3
"""Deals and plays whole hands of Euchre, Schafkopf and Doppelkopf by their
published rules, every seat choosing at random among its legal cards, and
writes each as a record: the deal, every card with its seat, each trick's
winner, the tricks, points, voids and sides. An engine of its own, written
from the rules alone and sharing no code with the program, so that the
program's replay is checked against a second reading of the rules.

    python3 tests/data/records/play_hands.py   # rewrites the *.hand files beside it
"""

import os
import random

SEATS = "NESW"
POINTS = {"A": 11, "T": 10, "K": 4, "Q": 3, "J": 2}
SAME_COLOUR = {"S": "C", "C": "S", "H": "D", "D": "H"}


def deck(ranks, copies=1):
    return [r + s for s in "SHDC" for r in ranks for _ in range(copies)]


class Rules:
    """Trumps highest first, and the order of the plain suits."""

    def __init__(self, trumps_top, trump_suit, suit_order, trump_suit_order=None):
        self.top = trumps_top
        self.trump_suit = trump_suit
        self.suit_order = suit_order
        self.trump_suit_order = trump_suit_order or suit_order

    def is_trump(self, card):
        return card in self.top or (self.trump_suit is not None and card[1] == self.trump_suit)

    def follows(self, card):
        return "T" if self.is_trump(card) else card[1]

    def power(self, card, led):
        if card in self.top:
            return 200 - self.top.index(card)
        if self.is_trump(card):
            return 100 - self.trump_suit_order.index(card[0])
        if card[1] == led:
            return 50 - self.suit_order.index(card[0])
        return 0

    def winner(self, trick):
        led = self.follows(trick[0])
        best = 0
        for i, card in enumerate(trick):
            if self.power(card, led) > self.power(trick[best], led):  # of equal cards the first
                best = i
        return best


def euchre(trump):
    left = "J" + SAME_COLOUR[trump]
    return Rules(["J" + trump, left], trump, "AKQJT9", "AKQT9")


OBER = ["QC", "QS", "QH", "QD"]
UNTER = ["JC", "JS", "JH", "JD"]


def play(rules, seats_in_play, hands, leader, rng):
    """Plays the hands out; returns the plays (seat, card) and the winners."""
    plays, winners = [], []
    tricks = len(hands[seats_in_play[0]])
    for _ in range(tricks):
        order = seats_in_play[seats_in_play.index(leader):] + seats_in_play[:seats_in_play.index(leader)]
        trick = []
        for seat in order:
            hand = hands[seat]
            if trick:
                led = rules.follows(trick[0])
                following = [c for c in hand if rules.follows(c) == led]
                choices = following or hand
            else:
                choices = hand
            card = rng.choice(sorted(choices))
            hand.remove(card)
            trick.append(card)
            plays.append((seat, card))
        leader = order[rules.winner(trick)]
        winners.append(leader)
    return plays, winners


def write(path, header, deal, plays, winners, rules, seats, sides, counts_points):
    tricks = {s: 0 for s in seats}
    points = {s: 0 for s in seats}
    voids = {s: set() for s in seats}
    per_trick = len(plays) // len(winners)
    for t, winner in enumerate(winners):
        trick = plays[t * per_trick:(t + 1) * per_trick]
        led = rules.follows(trick[0][1])
        for seat, card in trick[1:]:
            if rules.follows(card) != led:
                voids[seat].add(led)
        tricks[winner] += 1
        points[winner] += sum(POINTS.get(c[0], 0) for _, c in trick) if counts_points else 0
    with open(path, "w") as f:
        f.write(header)
        for seat in SEATS:
            f.write("Deal %s: %s\n" % (seat, " ".join(sorted(deal.get(seat, [])))))
        f.write("Plays: %s\n" % " ".join("%s:%s" % p for p in plays))
        f.write("Winners: %s\n" % "".join(winners))
        f.write("Tricks: %s\n" % " ".join("%s%d" % (s, tricks[s]) for s in SEATS if s in seats))
        f.write("Points: %s\n" % " ".join("%s%d" % (s, points[s]) for s in SEATS if s in seats))
        f.write("Voids: %s\n" % " ".join(
            "%s:%s" % (s, "".join(x for x in "SHDCT" if x in voids.get(s, ())) or "-") for s in SEATS))
        side_tricks = sum(tricks.get(s, 0) for s in sides)
        side_points = sum(points.get(s, 0) for s in sides)
        f.write("Side: %s %d %d\n" % ("".join(sides), side_tricks, side_points))


def deal_out(cards, per_seat, seats, rng):
    cards = cards[:]
    rng.shuffle(cards)
    hands = {s: cards[i * per_seat:(i + 1) * per_seat] for i, s in enumerate(seats)}
    return hands, cards[len(seats) * per_seat:]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    games = [
        # file, game, type, suit, declarer, alone, leader, seed
        ("euchre-spades.hand", "Euchre", "Trumps", "S", "N", False, "E", 11),
        ("euchre-hearts-alone.hand", "Euchre", "Trumps", "H", "E", True, "S", 12),
        ("schafkopf-sauspiel.hand", "Schafkopf", "Sauspiel", "C", "S", False, "W", 13),
        ("schafkopf-wenz.hand", "Schafkopf", "Wenz", "-", "W", False, "N", 14),
        ("doppelkopf-normal.hand", "Doppelkopf", "Normal", "-", "-", False, "E", 15),
        ("doppelkopf-queen-solo.hand", "Doppelkopf", "QueenSolo", "-", "N", False, "E", 16),
    ]
    for name, game, kind, suit, declarer, alone, leader, seed in games:
        rng = random.Random(seed)
        seats = list(SEATS)
        if game == "Euchre":
            rules = euchre(suit)
            hands, rest = deal_out(deck("9TJQKA"), 5, seats, rng)
            in_play = [s for s in seats if not (alone and s == SEATS[(SEATS.index(declarer) + 2) % 4])]
            counts = False
        elif game == "Schafkopf":
            if kind == "Sauspiel":
                rules = Rules(OBER + UNTER, "H", "ATK987")
            else:
                rules = Rules(UNTER, None, "ATKQ987")
            # the called ace must not be the declarer's: deal again until so
            while True:
                hands, rest = deal_out(deck("789TJQKA"), 8, seats, rng)
                if kind != "Sauspiel" or ("A" + suit) not in hands[declarer]:
                    break
            in_play = seats
            counts = True
        else:
            if kind == "Normal":
                rules = Rules(["TH"] + OBER + UNTER, "D", "ATK9")
            else:
                rules = Rules(OBER, None, "ATKJ9")
            hands, rest = deal_out(deck("9TJQKA", 2), 12, seats, rng)
            in_play = seats
            counts = True
        deal = {s: list(h) for s, h in hands.items()}
        # A leader who sits out passes the lead to the next seat.
        lead = leader if leader in in_play else SEATS[(SEATS.index(leader) + 1) % 4]
        plays, winners = play(rules, in_play, {s: list(hands[s]) for s in in_play}, lead, rng)
        # The declarer's side: by the partnership, the called ace, the queens of clubs, or alone.
        if game == "Euchre":
            sides = [declarer, SEATS[(SEATS.index(declarer) + 2) % 4]]
        elif kind == "Sauspiel":
            sides = [declarer] + [s for s in seats if ("A" + suit) in deal[s]]
        elif kind == "Normal":
            sides = sorted({s for s in seats if "QC" in deal[s]}, key=SEATS.index)
        else:
            sides = [declarer]
        sides = sorted(sides, key=SEATS.index)
        header = ("# %s, %s; engine-played by play_hands.py (seed %d): every card chosen at random\n"
                  "# among the seat's legal ones, each trick's winner by the engine's own rules.\n"
                  "Game: %s\nType: %s\nSuit: %s\nDeclarer: %s\nAlone: %d\nLeader: %s\nAside: %s\n"
                  % (game, kind, seed, game, kind, suit, declarer, alone, leader, " ".join(sorted(rest)) or "-"))
        write(os.path.join(here, name), header, deal, plays, winners, rules, in_play, sides, counts)


if __name__ == "__main__":
    main()

#pragma once

#include "model/games/handrecord.h"

#include <QList>

#include <array>
#include <cstdint>

// Where every card not yet played can still be. A place is a seat (0..3) or
// the cards no seat was dealt: the skat while it is not entered, Euchre's kitty.
inline constexpr int SkatPlace = 4;
inline constexpr int AsidePlace = SkatPlace;

struct Holdings {
    // Per card (its index in AllCards()), the places some consistent deal gives
    // it (a copy of it, where a face is in play twice), one bit each; none for
    // a card played, laid aside or out of the game.
    std::array<uint8_t, DeckSize> places{};
    // Per card and seat, the copies of it the seat holds in every consistent deal.
    std::array<std::array<uint8_t, 4>, DeckSize> least{};
    // Per seat, its cards still to play.
    std::array<int, 4> left{};
    // No deal fits what was entered (a mis-entry or a revoke): the places are
    // then the voids' alone.
    bool contradiction = false;

    bool canHold(CardId card, int place) const { return places[CardIndex(card)] & (1u << place); }
    // The one seat that surely holds the card (a copy of it), or NoSeat.
    int holder(CardId card) const;
    // The cards a seat surely holds, in deck order, a card twice where it surely holds both copies.
    QList<CardId> certain(int seat) const;
    // The seat's whole remaining hand is known.
    bool allKnown(int seat) const;

    static constexpr int CardIndex(CardId card) { return static_cast<int>(card.group) * 13 + card.rank; }
};

// Works out, exactly, which places can hold each unplayed card: a deal is
// consistent when every seat holds as many cards as it has still to play, no
// seat holds a card of what it showed out of, the user's cards (marked, not
// played) are the user's, dummy's are dummy's and the skat's are in the skat.
// Where a face is in play twice, each copy is a card of its own, and the
// user's cards hold a face as often as the user marked a copy of it.
Holdings WorkOutHoldings(const HandRecord &hand, const HandAnalysis &analysis, const QList<CardId> &mine);

#pragma once

// The places each unplayed card can be, by listing every deal of the unplayed
// cards that fits the record, one by one. Slow, and only for small positions,
// but it shares nothing with the program's reasoning beyond the trick rules:
// it reads who showed out of what from the tricks themselves.

#include "model/games/handrecord.h"
#include "model/games/holdings.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>

struct OracleResult {
    qint64 deals = 0;                 // consistent deals found
    std::array<uint8_t, DeckSize> places{}; // per card, the places some deal gives it
    // per card and seat, the fewest copies of it the seat holds in any deal
    std::array<std::array<uint8_t, 4>, DeckSize> least{};
};

inline OracleResult ListDeals(const HandRecord &hand, const QList<CardId> &mine, qint64 limit = 5'000'000)
{
    OracleResult result;
    const int seats = hand.seatCount();
    const TrickRules rules = hand.rules();
    const HandAnalysis analysis = Analyse(hand);
    std::array<int, 5> room{};
    std::array<std::set<int>, 4> shownOut; // Follow values
    for (int seat = 0; seat < seats; ++seat)
        room[seat] = hand.trickCount();
    bool playFits = true;
    for (const Trick &trick : analysis.tricks) {
        const Follow led = rules.follows(trick.cards.first());
        for (int i = 0; i < trick.cards.size(); ++i) {
            const int seat = trick.seatOf(i, seats);
            const Follow shown = rules.follows(trick.cards[i]);
            --room[seat];
            // A seat never plays what it had none of before.
            if (shownOut[seat].count(int(shown)))
                playFits = false;
            if (shown != led)
                shownOut[seat].insert(int(led));
            const int dummy = hand.dummy();
            if (dummy != NoSeat && !hand.dummyCards.isEmpty()
                && hand.dummyCards.contains(trick.cards[i]) != (seat == dummy))
                playFits = false;
        }
    }
    // The cards no seat was dealt: the skat not entered, Euchre's kitty.
    if (hand.game == Game::Skat)
        room[SkatPlace] = 2 - int(hand.skat.size());
    else if (seats > 0)
        room[SkatPlace] = GameDeck(hand.game) * Copies(hand.game) - seats * hand.trickCount();
    if (!playFits)
        return result;

    // Each copy of a face a card of its own; the user's copies first.
    QList<CardId> unseen;
    QList<bool> users;
    for (CardId card : AllCards()) {
        if (!InDeck(card, GameDeck(hand.game)) || card.group == CardGroup::Jokers)
            continue;
        const int copies = Copies(hand.game) - int(hand.plays.count(card) + hand.skat.count(card));
        for (int copy = 0; copy < copies; ++copy) {
            unseen.append(card);
            users.append(copy < mine.count(card));
        }
    }
    std::array<std::array<uint8_t, 4>, DeckSize> least;
    for (auto &seatsOf : least)
        seatsOf.fill(255);
    const auto fits = [&](int i, int place) {
        const CardId card = unseen[i];
        if (place < seats && shownOut[place].count(int(rules.follows(card))))
            return false;
        if (users[i] && place != hand.mySeat)
            return false;
        if (hand.dummy() != NoSeat && !hand.dummyCards.isEmpty()
            && hand.dummyCards.contains(card) != (place == hand.dummy()))
            return false;
        return true;
    };
    std::vector<int> at(unseen.size(), -1);
    std::function<void(int)> deal = [&](int i) {
        if (result.deals >= limit)
            return;
        if (i == unseen.size()) {
            // Every place is full once every card is dealt: the counts add up.
            ++result.deals;
            std::array<std::array<uint8_t, 4>, DeckSize> held{};
            for (int j = 0; j < unseen.size(); ++j) {
                result.places[Holdings::CardIndex(unseen[j])] |= 1u << at[j];
                if (at[j] < 4)
                    ++held[Holdings::CardIndex(unseen[j])][at[j]];
            }
            for (int c = 0; c < DeckSize; ++c)
                for (int seat = 0; seat < 4; ++seat)
                    least[c][seat] = std::min(least[c][seat], held[c][seat]);
            return;
        }
        for (int place = 0; place < 5; ++place) {
            if (room[place] == 0 || !fits(i, place))
                continue;
            --room[place];
            at[i] = place;
            deal(i + 1);
            ++room[place];
        }
    };
    deal(0);
    if (result.deals > 0)
        for (CardId card : unseen)
            result.least[Holdings::CardIndex(card)] = least[Holdings::CardIndex(card)];
    return result;
}

#pragma once

// The places each unplayed card can be, by listing every deal of the unplayed
// cards that fits the record, one by one. Slow, and only for small positions,
// but it shares nothing with the program's reasoning beyond the trick rules:
// it reads who showed out of what from the tricks themselves.

#include "model/handrecord.h"
#include "model/holdings.h"

#include <array>
#include <set>

struct OracleResult {
    qint64 deals = 0;                 // consistent deals found
    std::array<uint8_t, DeckSize> places{}; // per card, the places some deal gives it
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
    if (hand.game == Game::Skat)
        room[SkatPlace] = 2 - int(hand.skat.size());
    if (!playFits)
        return result;

    QList<CardId> unseen;
    for (CardId card : AllCards())
        if (InDeck(card, GameDeck(hand.game)) && card.group != CardGroup::Jokers && !hand.played(card)
            && !hand.skat.contains(card))
            unseen.append(card);
    const auto fits = [&](CardId card, int place) {
        if (place < seats && shownOut[place].count(int(rules.follows(card))))
            return false;
        if (mine.contains(card) && place != hand.mySeat)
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
            for (int j = 0; j < unseen.size(); ++j)
                result.places[Holdings::CardIndex(unseen[j])] |= 1u << at[j];
            return;
        }
        for (int place = 0; place < 5; ++place) {
            if (room[place] == 0 || !fits(unseen[i], place))
                continue;
            --room[place];
            at[i] = place;
            deal(i + 1);
            ++room[place];
        }
    };
    deal(0);
    return result;
}

#include "model/games/holdings.h"

#include <bit>

namespace {

constexpr int PlaceCount = 5;
using PlaceMask = uint8_t;

// The places a card may go to before counting: seats with cards left that
// have not shown out of what it follows, and the skat while it has room.
PlaceMask VoidsAllow(const HandRecord &hand, const HandAnalysis &analysis, const std::array<int, PlaceCount> &room,
                     CardId card)
{
    const Follow follows = hand.rules().follows(card);
    PlaceMask mask = 0;
    for (int seat = 0; seat < hand.seatCount(); ++seat)
        if (room[seat] > 0 && !analysis.isVoid(seat, follows))
            mask |= 1u << seat;
    if (room[SkatPlace] > 0)
        mask |= 1u << SkatPlace;
    return mask;
}

// Cards to places with capacities: one assignment found by augmenting paths
// (a max-flow on cards x places), then a card can go to another place exactly
// when the places' residual graph leads from that place back to the card's
// own, so that the cards on the way can each move one place on.
class Assignment {
public:
    Assignment(QList<PlaceMask> allowed, const std::array<int, PlaceCount> &room)
        : m_allowed(std::move(allowed))
        , m_room(room)
        , m_at(m_allowed.size(), -1)
    {
    }

    bool assignAll()
    {
        for (qsizetype card = 0; card < m_allowed.size(); ++card) {
            std::array<bool, PlaceCount> seen{};
            if (!place(card, seen))
                return false;
        }
        return true;
    }

    // Whether a complete assignment remains with some cards kept to fewer
    // places: those cards are taken out and put back by augmenting paths, the
    // others' assignment staying complete.
    bool stillAssignable(const QList<std::pair<qsizetype, PlaceMask>> &narrowed) const
    {
        Assignment trial = *this;
        for (const auto &[card, mask] : narrowed) {
            trial.m_allowed[card] = mask;
            --trial.m_load[trial.m_at[card]];
            trial.m_at[card] = -1;
        }
        for (const auto &narrow : narrowed) {
            std::array<bool, PlaceCount> seen{};
            if (!trial.place(narrow.first, seen))
                return false;
        }
        return true;
    }

    // The places each card can take in some complete assignment.
    QList<PlaceMask> possible() const
    {
        // reach[p] bit q: cards can be moved along from p until one lands on q.
        std::array<PlaceMask, PlaceCount> reach{};
        for (qsizetype card = 0; card < m_allowed.size(); ++card)
            reach[m_at[card]] |= m_allowed[card] & ~(1u << m_at[card]);
        for (int via = 0; via < PlaceCount; ++via)
            for (int from = 0; from < PlaceCount; ++from)
                if (reach[from] & (1u << via))
                    reach[from] |= reach[via];
        QList<PlaceMask> result(m_allowed.size(), 0);
        for (qsizetype card = 0; card < m_allowed.size(); ++card)
            for (int p = 0; p < PlaceCount; ++p)
                if ((m_allowed[card] & (1u << p)) && (p == m_at[card] || (reach[p] & (1u << m_at[card]))))
                    result[card] |= 1u << p;
        return result;
    }

private:
    // Kuhn's augmenting path, a place with room ending it.
    bool place(qsizetype card, std::array<bool, PlaceCount> &seen)
    {
        for (int p = 0; p < PlaceCount; ++p) {
            if (!(m_allowed[card] & (1u << p)) || seen[p])
                continue;
            seen[p] = true;
            if (m_load[p] < m_room[p]) {
                ++m_load[p];
                m_at[card] = p;
                return true;
            }
            for (qsizetype other = 0; other < m_allowed.size(); ++other) {
                if (m_at[other] != p)
                    continue;
                m_at[other] = -1;
                if (place(other, seen)) {
                    m_at[card] = p;
                    return true;
                }
                m_at[other] = p;
            }
        }
        return false;
    }

    QList<PlaceMask> m_allowed;
    std::array<int, PlaceCount> m_room;
    std::array<int, PlaceCount> m_load{};
    QList<int> m_at;
};

} // namespace

int Holdings::holder(CardId card) const
{
    int holder = NoSeat;
    for (int seat = 0; seat < 4; ++seat) {
        if (least[CardIndex(card)][seat] == 0)
            continue;
        if (holder != NoSeat)
            return NoSeat;
        holder = seat;
    }
    return holder;
}

QList<CardId> Holdings::certain(int seat) const
{
    QList<CardId> cards;
    for (CardId card : AllCards())
        for (int copy = 0; copy < least[CardIndex(card)][seat]; ++copy)
            cards.append(card);
    return cards;
}

bool Holdings::allKnown(int seat) const
{
    return left[seat] > 0 && certain(seat).size() == left[seat];
}

Holdings WorkOutHoldings(const HandRecord &hand, const HandAnalysis &analysis, const QList<CardId> &mine)
{
    Holdings h;
    const int seats = hand.seatCount();
    if (seats == 0)
        return h;
    std::array<int, PlaceCount> room{};
    std::array<QList<CardId>, 4> played;
    for (const Trick &trick : analysis.tricks)
        for (int i = 0; i < trick.cards.size(); ++i)
            played[trick.seatOf(i, seats)].append(trick.cards[i]);
    for (int seat = 0; seat < seats; ++seat)
        h.left[seat] = room[seat] = hand.trickCount() - static_cast<int>(played[seat].size());
    // The cards dealt to no seat: Skat's two (less those entered), Euchre's four.
    const GameRules &row = hand.row();
    if (hand.game == Game::Skat)
        room[SkatPlace] = 2 - static_cast<int>(hand.skat.size());
    else
        room[AsidePlace] = row.deck * row.copies - seats * hand.trickCount();

    // A seat that followed a suit it had shown out of held a card of it when it showed out.
    bool contradiction = !analysis.revokes.isEmpty();
    const int dummy = hand.dummy();
    const bool dummyKnown = dummy != NoSeat && !hand.dummyCards.isEmpty();
    if (dummyKnown)
        for (int seat = 0; seat < seats; ++seat)
            for (CardId card : played[seat])
                contradiction = contradiction || (seat == dummy) != hand.dummyCards.contains(card);

    // Each unplayed copy is a card of its own; the user's copies first.
    QList<CardId> unseen;
    QList<PlaceMask> allowed;
    for (CardId card : AllCards()) {
        if (!InDeck(card, GameDeck(hand.game)) || card.group == CardGroup::Jokers)
            continue;
        const qsizetype marked = mine.count(card);
        for (int copy = 0; copy < hand.unplayed(card); ++copy) {
            PlaceMask mask = VoidsAllow(hand, analysis, room, card);
            // A card known to be somewhere can only be there.
            if (copy < marked && hand.mySeat >= 0 && hand.mySeat < seats)
                mask &= 1u << hand.mySeat;
            // Dummy's other places are taken by its own cards: no other card needs keeping out.
            if (dummyKnown && hand.dummyCards.contains(card))
                mask &= 1u << dummy;
            unseen.append(card);
            allowed.append(mask);
        }
    }

    Assignment assignment(allowed, room);
    contradiction = contradiction || !assignment.assignAll();
    const QList<PlaceMask> possible = contradiction ? QList<PlaceMask>() : assignment.possible();
    for (qsizetype i = 0; i < unseen.size(); ++i)
        h.places[Holdings::CardIndex(unseen[i])] |=
            contradiction ? VoidsAllow(hand, analysis, room, unseen[i]) : possible[i];
    h.contradiction = contradiction;

    // The copies each seat surely holds: a lone copy where it has one place
    // only; of two, as many as the seat keeps however the others are dealt.
    for (qsizetype i = 0; i < unseen.size();) {
        const CardId card = unseen[i];
        qsizetype copies = 1;
        while (i + copies < unseen.size() && unseen[i + copies] == card)
            ++copies;
        const int index = Holdings::CardIndex(card);
        const PlaceMask places = h.places[index];
        for (int seat = 0; seat < seats; ++seat) {
            if (!(places & (1u << seat)))
                continue;
            if (std::popcount(places) == 1) {
                h.least[index][seat] = uint8_t(copies);
                continue;
            }
            if (contradiction || copies == 1)
                continue;
            const PlaceMask away = PlaceMask(~(1u << seat));
            if (assignment.stillAssignable({{i, PlaceMask(allowed[i] & away)}, {i + 1, PlaceMask(allowed[i + 1] & away)}}))
                continue;
            const bool one = assignment.stillAssignable({{i, PlaceMask(allowed[i] & away)}})
                             || assignment.stillAssignable({{i + 1, PlaceMask(allowed[i + 1] & away)}});
            h.least[index][seat] = one ? 1 : 2;
        }
        i += copies;
    }
    return h;
}

/*
 * Works out a hand from its record: the row and type it plays, its trick rules, and the seats that
 * declare, sit out or are dummy. Analyse replays the plays in order into tricks, placing each card
 * at a seat with Trick::seatOf, and gathers shown voids, revokes, tricks and points won, then
 * counts the cards still out. FindTeams runs last, because it reads the tricks and per-seat
 * totals. DeclarerSideWon reads that analysis, and CheckPlay builds a fresh one on each call to
 * learn whether the hand is over and whose turn it is.
 */
#include "model/games/handrecord.h"

#include "model/cards/cardentry.h"

#include <algorithm>

const GameType &HandRecord::type() const
{
    // Used when the row lists no types: no trumps, the natural rank order, every seat for itself,
    // no declarer.
    static const GameType none{"", TextId::GameFree, "", 0, "AKQJT98765432", GameType::Choice::None, Sides::Each,
                               false, false, ""};
    const QList<GameType> &types = row().types;
    // Skat picks its type by the SkatGame's position; the other games by gameType. An index out of
    // range falls back to the first type, so gameType 5 in a row of three types gives types[0].
    const int index = game == Game::Skat ? static_cast<int>(skatGame) : gameType;
    return types.isEmpty() ? none : types[index >= 0 && index < types.size() ? index : 0];
}

TrickRules HandRecord::rules() const
{
    if (game == Game::Free)
        return TrickRules();
    // Bridge's trumps are the contract's.
    const std::optional<CardGroup> chosen = game == Game::Bridge ? (contract ? contract->trumps : std::nullopt) : suit;
    TrickRules rules = MakeTrickRules(game, type(), chosen);
    // MakeTrickRules is not given the Skat game, so it is set here afterwards.
    if (game == Game::Skat)
        rules.skatGame = skatGame;
    return rules;
}

int HandRecord::trickCount() const
{
    return row().tricks;
}

int HandRecord::declarer() const
{
    if (game == Game::Bridge)
        return contract ? contract->declarer : NoSeat;
    // skatDeclarer counts only for a declared type; for any other type it is ignored and there is
    // no declarer.
    return type().declared ? skatDeclarer : NoSeat;
}

int HandRecord::dummy() const
{
    // The declarer's partner across the table: declarer East (1) gives dummy West (3).
    return game == Game::Bridge && contract ? (contract->declarer + 2) % 4 : NoSeat;
}

int HandRecord::sitter() const
{
    // Needs all three: going alone, a row that allows it, and a known maker. Maker North (0)
    // leaves South (2) out.
    return alone && row().canGoAlone && skatDeclarer != NoSeat ? (skatDeclarer + 2) % 4 : NoSeat;
}

int HandRecord::unplayed(CardId card) const
{
    // Clamped at zero, so entering more copies than the game has never yields a negative count.
    return std::max(0, row().copies - static_cast<int>(plays.count(card) + skat.count(card)));
}

std::optional<CardId> HandRecord::partnerCard() const
{
    const QString code = QString::fromLatin1(type().partnerCard);
    if (type().sides != Sides::Called || code.isEmpty())
        return std::nullopt;
    // "A*" names the chosen suit's rank-12 card as the partner card; with no suit chosen there is
    // no partner card yet.
    if (code.endsWith(QLatin1Char('*')))
        return suit ? std::optional<CardId>(CardId{*suit, 12}) : std::nullopt;
    return CardFromCode(code);
}

HandRecord NewHandRecord(Game game, int mySeat)
{
    HandRecord hand;
    hand.game = game;
    hand.mySeat = game == Game::Free ? NoSeat : mySeat;
    // As if the user dealt: the player at their left leads, in Skat Forehand.
    const int fixed = hand.row().fixedFirstLeader;
    // With no fixed leader, the seat after the user's leads: the user South (2) at four seats
    // gives West (3).
    hand.firstLeader = game == Game::Free ? NoSeat : fixed != NoSeat ? fixed : (mySeat + 1) % SeatCount(game);
    return hand;
}

const Trick *HandAnalysis::lastComplete() const
{
    // Searches from the end, so a trailing trick in progress is skipped and the latest complete
    // one is returned.
    for (auto trick = tricks.crbegin(); trick != tricks.crend(); ++trick)
        if (trick->winner != NoSeat)
            return &*trick;
    return nullptr;
}

const Trick *HandAnalysis::current() const
{
    return !tricks.isEmpty() && tricks.last().winner == NoSeat ? &tricks.last() : nullptr;
}

int HandAnalysis::sideTricks(Game game, int seat) const
{
    // With partnerships the seat across, (seat + 2) % 4, adds its tricks.
    return tricksWon[seat] + (HasPartnerships(game) ? tricksWon[(seat + 2) % 4] : 0);
}

namespace {

// Who sides with whom, as far as the play has shown it.
void FindTeams(const HandRecord &hand, HandAnalysis &a)
{
    const int seats = hand.seatCount();
    const GameType &type = hand.type();
    const int declarer = hand.declarer();
    switch (type.sides) {
    case Sides::Each:
        return;
    case Sides::Pairs:
        // Seat parity makes North and South team 0 and East and West team 1.
        for (int seat = 0; seat < seats; ++seat)
            a.team[seat] = seat % 2;
        a.teamsKnown = true;
        break;
    case Sides::Alone:
        if (declarer == NoSeat)
            return;
        for (int seat = 0; seat < seats; ++seat)
            a.team[seat] = seat == declarer ? 0 : 1;
        a.teamsKnown = true;
        break;
    case Sides::Called: {
        // The declarer and whoever plays the partner card; the others once
        // every copy of it has fallen.
        const std::optional<CardId> partner = hand.partnerCard();
        // The teams are certain only once every copy of the partner card has fallen, and, for a
        // declared type, once the declarer is known. Until then only the seats already shown as
        // team 0 are marked.
        int fallen = 0;
        if (declarer != NoSeat)
            a.team[declarer] = 0;
        for (const Trick &trick : a.tricks)
            for (int i = 0; i < trick.cards.size(); ++i)
                if (partner && trick.cards[i] == *partner) {
                    a.team[trick.seatOf(i, seats)] = 0;
                    ++fallen;
                }
        a.teamsKnown = partner && fallen == hand.row().copies && (declarer != NoSeat || !type.declared);
        if (a.teamsKnown)
            for (int seat = 0; seat < seats; ++seat)
                if (a.team[seat] != 0)
                    a.team[seat] = 1;
        break;
    }
    }
    if (!a.teamsKnown)
        return;
    // Team totals are summed only once the teams are known, so they stay zero until then.
    for (int seat = 0; seat < seats; ++seat) {
        a.teamTricks[a.team[seat]] += a.tricksWon[seat];
        a.teamPoints[a.team[seat]] += a.pointsTaken[seat];
    }
}

} // namespace

HandAnalysis Analyse(const HandRecord &hand)
{
    HandAnalysis a;
    const int seats = hand.seatCount();
    if (seats == 0)
        return a;
    const TrickRules rules = hand.rules();
    const int sitter = hand.sitter();
    const int perTrick = hand.trickSize();
    // A first leader who sits the hand out passes the lead to the next seat.
    int leader = hand.firstLeader == sitter ? (sitter + 1) % seats : hand.firstLeader;
    for (CardId card : hand.plays) {
        // A new trick starts before the first card and after each full one. Its size is trickSize,
        // so a sitter makes tricks one card shorter.
        if (a.tricks.isEmpty() || a.tricks.last().cards.size() == perTrick)
            a.tricks.append(Trick{leader, {}, NoSeat, sitter});
        Trick &trick = a.tricks.last();
        const int seat = trick.seatOf(static_cast<int>(trick.cards.size()), seats);
        if (!trick.cards.isEmpty()) {
            const Follow led = rules.follows(trick.cards.first());
            const Follow shown = rules.follows(card);
            // Failing to follow the led suit records a void. The revoke check reads the voids
            // after this update; since shown differs from led here, the new entry cannot flag this
            // same card.
            if (shown != led && !a.voids[seat].contains(led))
                a.voids[seat].append(led);
            // A card of a suit the seat showed out of: a revoke, or a mis-entry.
            if (a.voids[seat].contains(shown))
                a.revokes.append({seat, shown, static_cast<int>(a.tricks.size()) - 1});
        }
        trick.cards.append(card);
        if (trick.cards.size() == perTrick) {
            // winner gives a position in the trick; seatOf turns it into a seat, which then leads
            // the next trick.
            trick.winner = trick.seatOf(rules.winner(trick.cards), seats);
            leader = trick.winner;
            ++a.tricksWon[trick.winner];
            for (CardId taken : trick.cards)
                a.pointsTaken[trick.winner] += CardPoints(hand.game, taken);
        }
    }
    // Over only when the game's trick count is reached and the last trick is complete.
    a.over = a.tricks.size() == hand.trickCount() && a.tricks.last().winner != NoSeat;
    if (!a.over)
        a.toPlay = a.tricks.isEmpty() || a.tricks.last().winner != NoSeat
                       ? leader
                       : a.tricks.last().seatOf(static_cast<int>(a.tricks.last().cards.size()), seats);

    const int deck = GameDeck(hand.game);
    for (CardId card : AllCards()) {
        if (!InDeck(card, deck) || card.group == CardGroup::Jokers || hand.unplayed(card) == 0)
            continue;
        // High-card points count each face once, not per copy, and are kept for Bridge only.
        a.highCardPointsOut += HighCardPoints(card);
        const int out = hand.unplayed(card);
        a.trumpsOut += rules.isTrump(card) ? out : 0;
        a.pointsOut += CardPoints(hand.game, card) * out;
    }
    if (hand.game != Game::Bridge)
        a.highCardPointsOut = 0;
    // The skat's card points go to the declarer on top of those taken in tricks.
    if (hand.game == Game::Skat && hand.skatDeclarer != NoSeat)
        for (CardId card : hand.skat)
            a.pointsTaken[hand.skatDeclarer] += CardPoints(hand.game, card);
    if (hand.game == Game::Hearts)
        for (int seat = 0; seat < seats; ++seat)
            if (a.pointsTaken[seat] == HeartsPointsTotal)
                a.moonShooter = seat;
    FindTeams(hand, a);
    return a;
}

int TricksNeeded(const Contract &contract)
{
    // Six tricks plus the level: "4S" needs 10.
    return 6 + contract.level;
}

int DeclarerTricks(const HandRecord &hand, const HandAnalysis &analysis)
{
    const int declarer = hand.declarer();
    return declarer == NoSeat ? 0 : analysis.sideTricks(hand.game, declarer);
}

int DeclarerPoints(const HandRecord &hand, const HandAnalysis &analysis)
{
    return hand.skatDeclarer == NoSeat ? 0 : analysis.pointsTaken[hand.skatDeclarer];
}

std::optional<bool> DeclarerSideWon(const HandRecord &hand, const HandAnalysis &analysis)
{
    const GameRules &row = hand.row();
    if (!analysis.over || !analysis.teamsKnown)
        return std::nullopt;
    // Without a declarer (Doppelkopf's normal game) the side of the partner card: Re.
    const int declarer = hand.declarer();
    // With no declarer, side 0 is judged.
    const int side = declarer == NoSeat ? 0 : analysis.team[declarer];
    // A row with points to win is judged by points, not tricks: Skat's declarer needs 61 of 120.
    if (row.pointsToWin > 0)
        return analysis.teamPoints[side] >= row.pointsToWin;
    if (row.tricksToWin > 0)
        return analysis.teamTricks[side] >= row.tricksToWin;
    return std::nullopt;
}

PlayRefusal CheckPlay(const HandRecord &hand, CardId card, bool markedByMe)
{
    if (hand.game == Game::Free)
        return PlayRefusal::None;
    if (!InDeck(card, GameDeck(hand.game)) || card.group == CardGroup::Jokers)
        return PlayRefusal::NotInGame;
    // A face already played is refused only once no copy remains, so a second copy in a two-copy
    // deck passes.
    if (hand.played(card) && hand.unplayed(card) == 0)
        return PlayRefusal::AlreadyPlayed;
    if (hand.skat.contains(card))
        return PlayRefusal::LaidAside;
    const HandAnalysis analysis = Analyse(hand);
    if (analysis.over)
        return PlayRefusal::HandOver;
    // A card the user marks as their own must come when the user's seat is to play.
    if (markedByMe && analysis.toPlay != hand.mySeat)
        return PlayRefusal::HeldByMe;
    return PlayRefusal::None;
}

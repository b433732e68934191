/*
 * Works out facts about the play from a hand record. HandRecord gives the rules, the number of
 * tricks and the declarer. Analyse replays the record's plays card by card into tricks and
 * winners, voids shown by not following suit, possible revokes, and counts of what is still out.
 * CheckPlay runs that replay to decide whether a new card may be entered. Nothing is cached, so
 * every caller that needs an analysis runs Analyse again on the record.
 */
#include "model/handrecord.h"

TrickRules HandRecord::rules() const
{
    // Trumps are spades in Spades, come from the contract in Bridge and stay unset before a
    // contract is made. Skat passes its game type for the rules to decide.
    TrickRules rules;
    rules.game = game;
    if (game == Game::Spades)
        rules.trumps = CardGroup::Spades;
    else if (game == Game::Bridge && contract)
        rules.trumps = contract->trumps;
    else if (game == Game::Skat)
        rules.skatGame = skatGame;
    return rules;
}

int HandRecord::trickCount() const
{
    // Free keeps no tricks, Skat deals ten and the other games thirteen.
    return game == Game::Free ? 0 : game == Game::Skat ? 10 : 13;
}

int HandRecord::declarer() const
{
    if (game == Game::Bridge)
        return contract ? contract->declarer : NoSeat;
    return game == Game::Skat ? skatDeclarer : NoSeat;
}

int HandRecord::dummy() const
{
    // Dummy is the declarer's partner across the table: declarer 1 gives dummy 3.
    return game == Game::Bridge && contract ? (contract->declarer + 2) % 4 : NoSeat;
}

HandRecord NewHandRecord(Game game, int mySeat)
{
    HandRecord hand;
    hand.game = game;
    hand.mySeat = game == Game::Free ? NoSeat : mySeat;
    // As if the user dealt: the player at their left leads, in Skat Forehand.
    hand.firstLeader = game == Game::Skat ? Forehand : game == Game::Free ? NoSeat : (mySeat + 1) % SeatCount(game);
    return hand;
}

const Trick *HandAnalysis::lastComplete() const
{
    // Scans back from the newest trick, and returns nullptr when no trick has a winner yet.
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
    // With partnerships, the partner across the table, seat (seat + 2) % 4, is added: seat 0 with
    // 4 tricks and seat 2 with 3 give 7.
    return tricksWon[seat] + (HasPartnerships(game) ? tricksWon[(seat + 2) % 4] : 0);
}

HandAnalysis Analyse(const HandRecord &hand)
{
    HandAnalysis a;
    const int seats = hand.seatCount();
    // A game with no seats gives an empty analysis.
    if (seats == 0)
        return a;
    const TrickRules rules = hand.rules();
    int leader = hand.firstLeader;
    for (CardId card : hand.plays) {
        // A new trick opens once the last one holds a card from every seat, and its leader is the
        // previous trick's winner.
        if (a.tricks.isEmpty() || a.tricks.last().cards.size() == seats)
            a.tricks.append(Trick{leader, {}, NoSeat});
        Trick &trick = a.tricks.last();
        const int seat = trick.seatOf(static_cast<int>(trick.cards.size()), seats);
        if (!trick.cards.isEmpty()) {
            const Follow led = rules.follows(trick.cards.first());
            const Follow shown = rules.follows(card);
            // A seat that does not follow the led suit is noted as void in it. A later card of a
            // suit the seat is void in is recorded as a revoke, with that trick's index.
            if (shown != led && !a.voids[seat].contains(led))
                a.voids[seat].append(led);
            // A card of a suit the seat showed out of: a revoke, or a mis-entry.
            if (a.voids[seat].contains(shown))
                a.revokes.append({seat, shown, static_cast<int>(a.tricks.size()) - 1});
        }
        trick.cards.append(card);
        if (trick.cards.size() == seats) {
            // rules.winner gives the winning card's index, which seatOf turns into a seat.
            trick.winner = trick.seatOf(rules.winner(trick.cards), seats);
            leader = trick.winner;
            ++a.tricksWon[trick.winner];
            for (CardId taken : trick.cards)
                a.pointsTaken[trick.winner] += CardPoints(hand.game, taken);
        }
    }
    // The hand is over only when every trick is complete. Otherwise toPlay is the leader of a new
    // trick, or the next seat in the open one.
    a.over = a.tricks.size() == hand.trickCount() && a.tricks.last().winner != NoSeat;
    if (!a.over)
        a.toPlay = a.tricks.isEmpty() || a.tricks.last().winner != NoSeat
                       ? leader
                       : a.tricks.last().seatOf(static_cast<int>(a.tricks.last().cards.size()), seats);

    const int deck = GameDeck(hand.game);
    for (CardId card : AllCards()) {
        // Cards still out are those of the game's deck that are neither played nor jokers. Skat
        // cards count toward high card points, but not toward trumps or points.
        if (!InDeck(card, deck) || card.group == CardGroup::Jokers || hand.played(card))
            continue;
        a.highCardPointsOut += HighCardPoints(card);
        if (hand.skat.contains(card))
            continue;
        a.trumpsOut += rules.isTrump(card);
        a.pointsOut += CardPoints(hand.game, card);
    }
    // High card points are kept only for Bridge.
    if (hand.game != Game::Bridge)
        a.highCardPointsOut = 0;
    // The skat's points go to the Skat declarer once one is known.
    if (hand.game == Game::Skat && hand.skatDeclarer != NoSeat)
        for (CardId card : hand.skat)
            a.pointsTaken[hand.skatDeclarer] += CardPoints(hand.game, card);
    if (hand.game == Game::Hearts)
        for (int seat = 0; seat < seats; ++seat)
            if (a.pointsTaken[seat] == HeartsPointsTotal)
                a.moonShooter = seat;
    return a;
}

int TricksNeeded(const Contract &contract)
{
    // Six tricks plus the level: a level-3 contract needs 9 tricks.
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

PlayRefusal CheckPlay(const HandRecord &hand, CardId card, bool markedByMe)
{
    // The checks run in order: Free always accepts. Then come the deck, an already played card, a
    // card laid aside and a finished hand. Last, a card the user marked as their own is refused
    // unless it is the user's turn.
    if (hand.game == Game::Free)
        return PlayRefusal::None;
    if (!InDeck(card, GameDeck(hand.game)) || card.group == CardGroup::Jokers)
        return PlayRefusal::NotInGame;
    if (hand.played(card))
        return PlayRefusal::AlreadyPlayed;
    if (hand.skat.contains(card))
        return PlayRefusal::LaidAside;
    const HandAnalysis analysis = Analyse(hand);
    if (analysis.over)
        return PlayRefusal::HandOver;
    if (markedByMe && analysis.toPlay != hand.mySeat)
        return PlayRefusal::HeldByMe;
    return PlayRefusal::None;
}

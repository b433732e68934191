#pragma once

#include "model/games/gamerules.h"

#include <QList>

#include <array>

// One hand of a game as the player entered it: the setting of the table and
// the cards in the order they were played. Whose card each one was follows
// from the rules, so the record holds nothing that could contradict them.
struct HandRecord {
    Game game = Game::Free;
    int mySeat = South;
    // Who leads the first trick; kept from hand to hand.
    int firstLeader = West;
    std::optional<Contract> contract; // Bridge
    SkatGame skatGame = SkatGame::Grand;
    // The declarer in every game that has one besides Bridge (Skat's, Euchre's
    // maker, Schafkopf's player, a Doppelkopf soloist).
    int skatDeclarer = NoSeat;
    // The other games' type, an index into their row's types.
    int gameType = 0;
    // The suit chosen with the type: the trumps (Euchre, a solo), or the ace called (Sauspiel).
    std::optional<CardGroup> suit;
    // Euchre: the maker goes alone, the partner sitting the hand out.
    bool alone = false;
    QList<CardId> skat; // Skat's two cards laid aside
    QList<CardId> dummyCards; // Bridge: dummy's thirteen cards, once shown
    QList<CardId> plays;

    bool operator==(const HandRecord &) const = default;

    const GameRules &row() const { return RulesOf(game); }
    // The hand's type of its game (Skat's game type, Schafkopf's Sauspiel...).
    const GameType &type() const;
    TrickRules rules() const;
    int seatCount() const { return SeatCount(game); }
    int trickCount() const;
    // The seat that sits the hand out (Euchre's lone maker's partner), or NoSeat.
    int sitter() const;
    // The cards a complete trick holds.
    int trickSize() const { return seatCount() - (sitter() == NoSeat ? 0 : 1); }
    // Copies of the card not yet played or laid aside.
    int unplayed(CardId card) const;
    // The declarer's seat in Bridge and Skat, once known.
    int declarer() const;
    // Bridge: the declarer's partner, once the contract is known.
    int dummy() const;
    bool played(CardId card) const { return plays.contains(card); }
    // The card that makes its players the declarer's partners (Called sides), if any.
    std::optional<CardId> partnerCard() const;
};

// A hand record for a game, with its seats at their first places.
HandRecord NewHandRecord(Game game, int mySeat);

struct Trick {
    int leader = 0;
    QList<CardId> cards; // in playing order from the leader
    int winner = NoSeat; // once complete
    int sitter = NoSeat; // the seat left out, if any

    int seatOf(int index, int seats) const
    {
        int seat = leader;
        for (int i = 0; i < index; ++i) {
            seat = (seat + 1) % seats;
            if (seat == sitter)
                seat = (seat + 1) % seats;
        }
        return seat;
    }
};

struct Revoke {
    int seat = 0;
    Follow suit = Follow::Spades;
    int trick = 0;
    bool operator==(const Revoke &) const = default;
};

// Everything the play shows, worked out from a record.
struct HandAnalysis {
    QList<Trick> tricks;
    int toPlay = NoSeat; // none once the hand is over
    bool over = false;
    // Per seat, the suits it has shown out of.
    std::array<QList<Follow>, 4> voids;
    QList<Revoke> revokes;
    std::array<int, 4> tricksWon{};
    std::array<int, 4> pointsTaken{}; // Hearts and Skat; in Skat the skat counts for the declarer
    int trumpsOut = 0;                // trumps neither played nor laid aside
    int pointsOut = 0;                // Hearts' and Skat's points not yet taken
    int highCardPointsOut = 0;        // Bridge
    int moonShooter = NoSeat;         // Hearts: one seat took all 26
    // Each seat's side once known: 0 the declarer's (Re), 1 the others; -1 not yet known.
    std::array<int, 4> team{NoSeat, NoSeat, NoSeat, NoSeat};
    bool teamsKnown = false;
    std::array<int, 2> teamTricks{};
    std::array<int, 2> teamPoints{};

    // The last complete trick, if any.
    const Trick *lastComplete() const;
    // The trick in progress, if it has a card.
    const Trick *current() const;
    bool isVoid(int seat, Follow suit) const { return voids[seat].contains(suit); }
    // Tricks of a seat and its partner (Bridge, Spades) or the seat alone.
    int sideTricks(Game game, int seat) const;
};

HandAnalysis Analyse(const HandRecord &hand);

// Bridge: tricks the declarer's side must take (six and the level), and has taken.
int TricksNeeded(const Contract &contract);
int DeclarerTricks(const HandRecord &hand, const HandAnalysis &analysis);
// Skat: the declarer's card points, the skat included.
int DeclarerPoints(const HandRecord &hand, const HandAnalysis &analysis);
// The declarer's side won, once the hand is over (the games that say so from their row).
std::optional<bool> DeclarerSideWon(const HandRecord &hand, const HandAnalysis &analysis);

// Why a card cannot be played now.
enum class PlayRefusal { None, NotInGame, AlreadyPlayed, LaidAside, HeldByMe, HandOver };
PlayRefusal CheckPlay(const HandRecord &hand, CardId card, bool markedByMe);

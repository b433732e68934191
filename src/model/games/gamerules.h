#pragma once

#include "model/cards/cardmodel.h"
#include "model/text/textid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The games the tracker follows. Free is the plain tracker: no seats, no tricks.
enum class Game { Free, Hearts, Spades, Bridge, Skat, Euchre, Schafkopf, Doppelkopf };
inline constexpr std::array<Game, 8> AllGames{Game::Free,   Game::Hearts, Game::Spades,    Game::Bridge,
                                              Game::Skat,   Game::Euchre, Game::Schafkopf, Game::Doppelkopf};

// The words the settings store for the games and the seats.
const QStringList &GameWords();
// North, East, South, West, then Forehand, Middlehand, Rearhand: a seat word's
// index. Seats of a four-player game are 0..3 in playing order, Skat's 0..2.
const QStringList &SeatWords();
inline constexpr int SkatSeatWordOffset = 4;

inline constexpr int NoSeat = -1;
constexpr int North = 0, East = 1, South = 2, West = 3;
constexpr int Forehand = 0, Middlehand = 1, Rearhand = 2;

// How the seats of a hand are sided.
enum class Sides {
    Each,    // every seat for itself (Hearts, Skat)
    Pairs,   // North-South against East-West
    Alone,   // the declarer alone against the others
    Called,  // the declarer, if any, and whoever plays the partner card, against the others
};

// One way a hand can be played: what is trump, the order of the cards, who sides with whom.
struct GameType {
    const char *word;      // as the hand state file keeps it
    TextId name;           // as the strip shows it
    // The cards above the trump suit, highest first, as codes; "T" stands for
    // the trump suit, "L" for the other suit of its colour (Euchre's left bower).
    const char *topTrumps;
    // The trump suit: a suit letter, '*' the suit chosen with the type, 0 none.
    char trumpSuit;
    // The ranks within a suit, highest first; the top trumps are not of their suit.
    const char *rankOrder;
    // What the suit chosen with the type names: none, the trumps, or the ace called as partner card.
    enum class Choice { None, Trumps, CalledAce } choice;
    Sides sides;
    // A declarer plays it (and is entered): Skat's, Euchre's maker, Schafkopf's player, a soloist.
    bool declared;
    // The declarer must take no trick; card points count for nothing (Skat's Null).
    bool takesNoTrick;
    // The card whose players side with the declarer (Called): a code, "A*" the chosen suit's ace.
    const char *partnerCard;
};

// Whether a game shows the German-suited faces: never, when the user chooses
// them (Options), or always.
enum class GermanFaces { Never, Chosen, Always };

// One game: a row of rules. Everything that differs from game to game lives
// here, and the tracker, the panel, the holders reasoning and the records read it.
struct GameRules {
    Game game;
    const char *word;     // the settings' and the records' word
    TextId caption;       // the menu's caption
    int deck;             // the faces on the strip: 52, 32 or 24
    int copies;           // each face is in play this many times
    int seats;            // around the table, in playing order
    int seatWordOffset;   // where its seats' names begin in SeatWords()
    int defaultSeat;      // the user's, when none of the game's is stored
    int tricks;           // in a hand
    int fixedFirstLeader; // the seat leading the first trick, or NoSeat: the user's left
    // Card points as "rank or suit or card = points" terms ("A=11 T=10", "H=1 QS=13"); empty for none.
    const char *points;
    int pointsTotal;      // all the card points of the deck
    int pointsToWin;      // the declarer's side wins with this many; 0 where points decide nothing
    int tricksToWin;      // the declarer's side needs this many tricks; 0 where tricks decide nothing
    // The second of two equal cards loses (Doppelkopf): the first one played takes the trick.
    bool firstOfEqualWins;
    // The declarer's partner sits the hand out when the declarer goes alone (Euchre).
    bool canGoAlone;
    // The sides' names: the declarer's (North-South, Re) and the other.
    std::array<TextId, 2> sideNames;
    QList<GameType> types;
    GermanFaces germanFaces = GermanFaces::Never;
};

// The row of a game.
const GameRules &RulesOf(Game game);

// The faces a game is shown with, German-suited where the game always has
// them or the user chose them for it.
FaceSet FacesFor(Game game, bool germanChosen);

// Seats around the table, in playing order.
int SeatCount(Game game);
// The deck the game is dealt from: 52, or 32 for Skat; none for Free.
int GameDeck(Game game);
// How many times each face of the deck is in play.
int Copies(Game game);
// The seat the user takes when none of the game's seats is stored.
int DefaultSeat(Game game);
// The stored seat word's index as a seat of the game, or the game's default seat.
int SeatFromWord(Game game, int seatWord);
int SeatWord(Game game, int seat);
bool HasPartnerships(Game game);

// Skat's game types: Grand (jacks alone trump), a suit game (jacks and the
// suit), Null (no trumps, the natural order).
enum class SkatGame { Grand, Clubs, Spades, Hearts, Diamonds, Null };
inline constexpr std::array<SkatGame, 6> AllSkatGames{SkatGame::Grand, SkatGame::Clubs,    SkatGame::Spades,
                                                      SkatGame::Hearts, SkatGame::Diamonds, SkatGame::Null};

// A Bridge contract: level 1-7, the trump suit or none (no trumps), doubled
// once or twice, and the declarer's seat.
struct Contract {
    int level = 1;
    std::optional<CardGroup> trumps;
    int doubled = 0;
    int declarer = North;
    bool operator==(const Contract &) const = default;
};
// "4S N", "3NT S", "2HX E", "7NTXX W", in any case and spacing; none for anything else.
std::optional<Contract> ParseContract(QStringView text);
// "4S", "3NT", "2HX": the contract without its declarer, as records write it.
QString ContractCall(const Contract &contract);

// The "suit" a card follows: one of the four, or Trumps for the cards a game
// makes trumps whatever suit they show (Skat's jacks and the trump suit).
enum class Follow { Spades, Hearts, Diamonds, Clubs, Trumps };
inline constexpr std::array<Follow, 5> AllFollows{Follow::Spades, Follow::Hearts, Follow::Diamonds, Follow::Clubs,
                                                  Follow::Trumps};

// What decides a trick in one hand: the game, its trumps, and its order of the cards.
struct TrickRules {
    Game game = Game::Free;
    std::optional<CardGroup> trumps;     // the trump suit, if any
    std::optional<SkatGame> skatGame;    // Skat only
    QList<CardId> topTrumps;             // above the trump suit, highest first
    QString rankOrder = QStringLiteral("AKQJT98765432");
    bool firstOfEqualWins = true;

    Follow follows(CardId card) const;
    bool isTrump(CardId card) const;
    // Higher beats lower within what a card follows.
    int strength(CardId card) const;
    // The index of the card that takes a complete trick, led by its first card;
    // of equal cards the first played.
    int winner(const QList<CardId> &trick) const;
};

// The rules of one type of a game with its chosen suit (none for none).
TrickRules MakeTrickRules(Game game, const GameType &type, std::optional<CardGroup> suit);

// What a card counts in the games that count cards: Hearts (each heart 1, the
// queen of spades 13), Skat (A 11, 10 10, K 4, Q 3, J 2); 0 elsewhere.
int CardPoints(Game game, CardId card);
// Bridge's high-card points: A 4, K 3, Q 2, J 1.
int HighCardPoints(CardId card);
inline constexpr int HeartsPointsTotal = 26;
inline constexpr int SkatPointsTotal = 120;
// Skat: the declarer wins with more than half the card points.
inline constexpr int SkatPointsToWin = 61;

// The suit of the same colour (spades and clubs, hearts and diamonds).
CardGroup SameColour(CardGroup suit);

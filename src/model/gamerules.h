#pragma once

#include "model/cardmodel.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The games the tracker follows. Free is the plain tracker: no seats, no tricks.
enum class Game { Free, Hearts, Spades, Bridge, Skat };
inline constexpr std::array<Game, 5> AllGames{Game::Free, Game::Hearts, Game::Spades, Game::Bridge, Game::Skat};

// The words the settings store for the games and the seats.
const QStringList &GameWords();
// North, East, South, West, then Forehand, Middlehand, Rearhand: a seat word's
// index. Seats of a four-player game are 0..3 in playing order, Skat's 0..2.
const QStringList &SeatWords();
inline constexpr int SkatSeatWordOffset = 4;

// Seats around the table, in playing order.
int SeatCount(Game game);
// The deck the game is dealt from: 52, or 32 for Skat; none for Free.
int GameDeck(Game game);
inline constexpr int NoSeat = -1;
constexpr int North = 0, East = 1, South = 2, West = 3;
constexpr int Forehand = 0, Middlehand = 1, Rearhand = 2;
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

// The "suit" a card follows: one of the four, or Trumps for the cards Skat
// makes trumps whatever suit they show (the jacks, and the trump suit).
enum class Follow { Spades, Hearts, Diamonds, Clubs, Trumps };
inline constexpr std::array<Follow, 5> AllFollows{Follow::Spades, Follow::Hearts, Follow::Diamonds, Follow::Clubs,
                                                  Follow::Trumps};

// What decides a trick in one hand: the game, its trumps, and its order of the cards.
struct TrickRules {
    Game game = Game::Free;
    std::optional<CardGroup> trumps;     // the trump suit, if any
    std::optional<SkatGame> skatGame;    // Skat only

    Follow follows(CardId card) const;
    bool isTrump(CardId card) const;
    // Higher beats lower within what a card follows.
    int strength(CardId card) const;
    // The index of the card that takes a complete trick, led by its first card.
    int winner(const QList<CardId> &trick) const;
};

// What a card counts in the games that count cards: Hearts (each heart 1, the
// queen of spades 13), Skat (A 11, 10 10, K 4, Q 3, J 2); 0 elsewhere.
int CardPoints(Game game, CardId card);
// Bridge's high-card points: A 4, K 3, Q 2, J 1.
int HighCardPoints(CardId card);
inline constexpr int HeartsPointsTotal = 26;
inline constexpr int SkatPointsTotal = 120;
// Skat: the declarer wins with more than half the card points.
inline constexpr int SkatPointsToWin = 61;

#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The five card groups of the deck; the suits hold the two first and the ace last.
enum class CardGroup { Spades, Hearts, Diamonds, Clubs, Jokers };

inline constexpr std::array<CardGroup, 5> AllCardGroups{CardGroup::Spades, CardGroup::Hearts, CardGroup::Diamonds,
                                                        CardGroup::Clubs, CardGroup::Jokers};

constexpr int GroupSize(CardGroup group)
{
    return group == CardGroup::Jokers ? 2 : 13;
}
QString GroupName(CardGroup group);

// One card: its group and its rank within the group (0 is the two, 12 the ace;
// 0 the big joker, 1 the small one).
struct CardId {
    CardGroup group = CardGroup::Spades;
    int rank = 0;
    bool operator==(const CardId &) const = default;
};

inline constexpr int DeckSize = 54;

// Every card, group by group.
constexpr std::array<CardId, DeckSize> AllCards()
{
    std::array<CardId, DeckSize> cards{};
    int n = 0;
    for (CardGroup group : AllCardGroups)
        for (int rank = 0; rank < GroupSize(group); ++rank)
            cards[n++] = CardId{group, rank};
    return cards;
}

// The decks the strip can show, by their number of cards: the whole deck with
// both jokers (54), without jokers (52), seven to ace (32), nine to ace (24).
inline constexpr std::array<int, 4> DeckSizes{54, 52, 32, 24};
inline constexpr int FullDeck = 54;

// How many ranks of each suit a deck holds, from the ace down.
constexpr int RanksInDeck(int deck)
{
    return deck == 32 ? 8 : deck == 24 ? 6 : 13;
}
constexpr int FirstRankInDeck(int deck)
{
    return 13 - RanksInDeck(deck);
}
constexpr bool DeckHasJokers(int deck)
{
    return deck == FullDeck;
}
constexpr bool InDeck(CardId card, int deck)
{
    return card.group == CardGroup::Jokers ? DeckHasJokers(deck) : card.rank >= FirstRankInDeck(deck);
}

// The faces the strip shows. The German-suited ones stand in for the French
// suits and ranks: acorns for clubs, leaves for spades, hearts, bells for
// diamonds; the Ober for the queen, the Unter for the jack, the Daus for the
// ace. Every name and sign of a card follows the faces shown; codes do not.
enum class FaceSet { French, German };
void ShowFaces(FaceSet faces);
FaceSet ShownFaces();

// The suit's name in the faces shown ("Spades", "Leaves"), from the string table.
QString SuitName(CardGroup suit);
// The card menu's caption of a group in the faces shown ("&Spades", "A&corns", "&Jokers").
QString GroupCaption(CardGroup group);
// The rank's name in the faces shown ("Queen", "Ober").
QString RankName(int rank);
// The ranks' short letters in the faces shown, from the two up ("… 10 J Q K A", "… 10 U O K A").
QStringList ShownRankLetters();

// Two characters: rank letter and suit letter ("AD", "TC"), or "BJ" / "SJ".
QString CardCode(CardId card);
// "Ace of Diamonds", "Ober of Acorns", "Big Joker": for people and screen readers.
QString CardDisplayName(CardId card);

enum class CardState { Marked, Normal, Cleared };

// What a click does to a card: a left click clears it, a right click marks it.
enum class CardAction { Clear, Mark };

// Each action toggles its own state against Normal and otherwise moves the card into it.
CardState StateAfter(CardState before, CardAction action);

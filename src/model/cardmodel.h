#pragma once

#include <QString>
#include <Qt>

#include <array>
#include <optional>

// The five card groups of the deck; the suits hold the two first and the ace last.
enum class CardGroup { Spades, Hearts, Diamonds, Clubs, Jokers };

inline constexpr std::array<CardGroup, 5> AllCardGroups{CardGroup::Spades, CardGroup::Hearts, CardGroup::Diamonds,
                                                        CardGroup::Clubs, CardGroup::Jokers};

int GroupSize(CardGroup group);
QString GroupName(CardGroup group);

// Two characters: rank letter and suit letter ("AD", "TC"), or "BJ" / "SJ".
QString CardCode(CardGroup group, int index);
// "Ace of Diamonds", "Big Joker": for people and screen readers.
QString CardDisplayName(CardGroup group, int index);

enum class CardState { Marked = 0, Normal = 1, Cleared = 2 };

QChar StateDigit(CardState state);

// A card's tag is its code, a space and its state digit: "AD 1".
QString MakeCardTag(const QString &code, CardState state);
QString TagCode(const QString &tag);
QChar TagState(const QString &tag);

// The state a released mouse button gives a card in the given state; none when
// the button leaves the card as it is.
std::optional<CardState> StateAfterRelease(QChar stateBefore, Qt::MouseButton button);

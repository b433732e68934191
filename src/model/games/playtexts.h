#pragma once

#include "model/games/handrecord.h"

#include <QString>

// The words the play is told in, in the user's language.
QString SeatName(Game game, int seat);
// The seat's first letter, for the compact lines of the panel.
QString SeatLetter(Game game, int seat);
// The side a seat plays for: its partnership in Bridge and Spades, else the seat.
QString SideName(Game game, int seat);
QString FollowName(Follow suit);
QString SkatGameName(SkatGame game);
// The hand's type as the panel and the records name it: "Grand", "Trumps: Hearts",
// "Sauspiel: Ace of Clubs"; none for a game of one type without a choice.
QString TypeName(const HandRecord &hand);
// A side of the hand by its row's names: "North-South", "Re", "Declarer's side".
QString TeamName(const HandRecord &hand, int team);
// "10♦": the rank in the user's letters and the suit's sign.
QString CardShort(CardId card);
// "4 Spades", "3 No Trumps X".
QString ContractWords(const Contract &contract);
// A seat's certain cards, shown ("W: ♠Q ♥10 9") and said ("West surely holds
// the Queen of Spades, the Ten and Nine of Hearts"), suit by suit from the top.
QString HolderShort(Game game, int seat, const QList<CardId> &cards);
QString HolderWords(Game game, int seat, const QList<CardId> &cards);
// "♠Q ♥10 9": cards suit by suit.
QString CardsShort(const QList<CardId> &cards);
// What to tell the user when a play is refused.
QString RefusalText(PlayRefusal refusal, CardId card, Game game, int seatToPlay);
// A menu caption without its access key.
QString PlainCaption(const QString &caption);

#pragma once

#include "model/games/handrecord.h"

#include <QDate>
#include <QString>

#include <functional>

class CardTracker;

// The state the strip shows of a card; the records take the user's own cards
// (marked ones) from it.
using CardStates = std::function<CardState(CardId)>;

// The hand as the players' record that other programs read: Portable Bridge
// Notation 2.1 for Bridge, a plain-text trick log with the totals for the other
// games, the cleared and marked cards in Free. Texts for people follow the
// string table; the notation's own words and letters do not.
QString HandText(const HandRecord &hand, const CardStates &states, QDate date = {});
QString HandText(const CardTracker &tracker, QDate date = {});

// Bridge in PBN 2.1: the fifteen mandatory tags in the standard's order ("?" for
// what the tracker cannot know), the cards known of each seat in the Deal, and
// the Play section from the opening leader. An invalid date is written unknown.
QString PbnText(const HandRecord &hand, const CardStates &states, QDate date = {});
// One line per trick with each seat's card and the winner, then the totals.
QString TrickLogText(const HandRecord &hand, const CardStates &states);

// The file name ending a saved hand takes: "pbn" for Bridge, "txt" otherwise.
QString HandFileSuffix(Game game);
// A card as PBN writes it: suit letter, then rank ("SA", "HT").
QString PbnCard(CardId card);
// The seat letter of PBN (N, E, S, W).
QChar PbnSeat(int seat);

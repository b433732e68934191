#pragma once

#include "model/games/handrecord.h"

#include <QString>

// What the table plays: the setting of the hand and its cards in playing
// order, whose each one is and who takes each trick following from the rules.
struct TablePlan {
    HandRecord hand; // the setting; its plays stay empty
    QList<CardId> plays;
};

struct PlanOptions {
    QString game;     // hearts, spades, bridge, skat; empty: from the record, else bridge
    QString plays;    // "QS 2H 10D ..."
    QString leader;   // N E S W, in Skat F M R
    QString trumps;   // S H D C NT; Skat also G (Grand) and NULL
    QString contract; // Bridge: "4S N"
    QString record;   // a PBN file, or an ISS game summary (.sgf) for Skat
};

// The plan, or a message saying what is wrong with the options.
struct PlanResult {
    TablePlan plan;
    QString error;
};
PlanResult MakePlan(const PlanOptions &options);

// N E S W, or F M R in Skat.
QChar SeatLetter(Game game, int seat);

/*
 * Reads the MV[...] block as pairs of seat and move, where a declaration sets the declarer, the
 * game and the skat, and any other card token is appended as a play in order. Pairs whose seat is
 * not a number are skipped. The R[...] block becomes name and value fields.
 */
#pragma once

// An International Skat Server game summary, as its records print it: the
// declaration and every card with the seat that played it, and the result's
// fields. Shared by the record tests and the test table.

#include "model/games/gamerules.h"
#include "pbnreader.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>

struct IssGame {
    SkatGame game = SkatGame::Grand;
    int declarer = NoSeat;
    QList<CardId> skat;
    QList<QPair<int, CardId>> plays;
    QHash<QString, QString> result;
};

inline IssGame ReadIss(const QString &text)
{
    static const QRegularExpression moves(QStringLiteral("MV\\[([^\\]]*)\\]"));
    static const QRegularExpression result(QStringLiteral("R\\[([^\\]]*)\\]"));
    static const QRegularExpression declaration(QStringLiteral("^([DHSCGN])[A-Z]*\\.(\\w\\w)\\.(\\w\\w)$"));
    IssGame game;
    const QStringList tokens = moves.match(text).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Steps by pairs; an odd last token has no move after it and is dropped.
    for (int i = 0; i + 1 < tokens.size(); i += 2) {
        bool seatGiven = false;
        const int seat = tokens[i].toInt(&seatGiven);
        if (!seatGiven)
            continue;
        const QString &move = tokens[i + 1];
        if (const QRegularExpressionMatch match = declaration.match(move); match.hasMatch()) {
            game.declarer = seat;
            // The regex admits only those six letters, so the index is never -1; "H" gives index
            // 3.
            game.game = AllSkatGames[QStringLiteral("GCSHDN").indexOf(match.captured(1))];
            // A later declaration replaces the skat of an earlier one.
            game.skat.clear();
            for (int c = 2; c <= 3; ++c)
                if (const std::optional<CardId> card = PbnCardId(match.captured(c)))
                    game.skat.append(*card);
        } else if (const std::optional<CardId> card = PbnCardId(move)) {
            game.plays.append({seat, *card});
        }
    }
    for (const QString &field : result.match(text).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        game.result.insert(field.section(QLatin1Char(':'), 0, 0), field.section(QLatin1Char(':'), 1));
    return game;
}

#pragma once

// Cards by their typed codes, for tests: "QS", or "QS 10H 2C" in order.
#include "model/cards/cardentry.h"

#include <QList>
#include <QString>

inline CardId Card(const QString &code)
{
    const std::optional<CardId> card = CardFromCode(code);
    if (!card)
        qFatal("no card %s", qPrintable(code));
    return *card;
}

inline QList<CardId> Cards(const QString &codes)
{
    QList<CardId> cards;
    for (const QString &code : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        cards.append(Card(code));
    return cards;
}

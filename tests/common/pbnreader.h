#pragma once

// A small reader of Portable Bridge Notation for the tests: the tag pairs in
// the order they stand, and the Play section's lines, so that a written record
// can be compared field by field and a published one replayed.

#include "model/cards/cardentry.h"
#include "model/games/gamerules.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <optional>

struct PbnGame {
    QList<QPair<QString, QString>> tags; // every tag pair, Play included, as they stand
    QList<QStringList> play;             // the Play section's lines, token by token
    bool playEnded = false;              // the section closed with "*"

    QStringList tagNames() const
    {
        QStringList names;
        for (const auto &tag : tags)
            names.append(tag.first);
        return names;
    }
    QString tag(const QString &name) const
    {
        for (const auto &tag : tags)
            if (tag.first == name)
                return tag.second;
        return {};
    }
    bool hasTag(const QString &name) const { return tagNames().contains(name); }
};

// One game's text; comments ({...}, ";..." and "%" lines) are dropped.
inline PbnGame ReadPbn(QString text)
{
    static const QRegularExpression braces(QStringLiteral("\\{[^}]*\\}"));
    static const QRegularExpression tagPair(QStringLiteral("^\\[(\\w+)\\s+\"((?:[^\"\\\\]|\\\\.)*)\"\\]$"));
    text.remove(braces);
    PbnGame game;
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.section(QLatin1Char(';'), 0, 0).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('%')))
            continue;
        const QRegularExpressionMatch match = tagPair.match(line);
        if (match.hasMatch()) {
            QString value = match.captured(2);
            value.replace(QLatin1String("\\\""), QLatin1String("\""))
                .replace(QLatin1String("\\\\"), QLatin1String("\\"));
            game.tags.append({match.captured(1), value});
            section = match.captured(1);
            continue;
        }
        if (section != QLatin1String("Play"))
            continue;
        const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (tokens == QStringList{QStringLiteral("*")})
            game.playEnded = true;
        else
            game.play.append(tokens);
    }
    return game;
}

inline int PbnSeatIndex(const QString &letter)
{
    return static_cast<int>(QStringLiteral("NESW").indexOf(letter));
}

// "SA", "HT": suit letter then rank; none for "-", "+" and anything else.
inline std::optional<CardId> PbnCardId(const QString &token)
{
    if (token.size() != 2 || !QStringLiteral("SHDC").contains(token[0]))
        return std::nullopt;
    return CardFromCode(QString(token[1]) + token[0]);
}

// The Deal tag's hands by seat (North 0 ... West 3); "-" is a hand not given.
inline std::array<QList<CardId>, 4> PbnDeal(const QString &deal)
{
    std::array<QList<CardId>, 4> hands;
    const int first = PbnSeatIndex(deal.left(1));
    const QStringList given = deal.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < given.size() && first >= 0; ++i) {
        if (given[i] == QLatin1String("-"))
            continue;
        const QStringList suits = given[i].split(QLatin1Char('.'));
        for (int s = 0; s < suits.size(); ++s)
            for (QChar rank : suits[s])
                if (const auto card = PbnCardId(QString(QStringLiteral("SHDC")[s]) + rank))
                    hands[(first + i) % 4].append(*card);
    }
    return hands;
}

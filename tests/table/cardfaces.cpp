/*
 * Loads an SVG deck and tells which of two element-naming orders it uses by looking for the ace of
 * spades under each name. It then checks that every face but the jokers exists, and keeps the
 * ace's bounds as the proportions of every card. elementId builds a face's element name in the
 * order found, and face renders that element into a transparent image, keeping one pixmap per card
 * code and width. load must succeed before cardSize or face are used, since both scale by the
 * bounds load records.
 */
#include "cardfaces.h"

#include <QPainter>

namespace {

// Jokers get an empty word; load never asks for a joker's face.
QString SuitWord(CardGroup group)
{
    switch (group) {
    case CardGroup::Spades:
        return QStringLiteral("spade");
    case CardGroup::Hearts:
        return QStringLiteral("heart");
    case CardGroup::Diamonds:
        return QStringLiteral("diamond");
    case CardGroup::Clubs:
        return QStringLiteral("club");
    case CardGroup::Jokers:
        break;
    }
    return {};
}

// Both kinds of deck call the ace 1 and the court cards by name.
QString RankWord(int rank)
{
    // Ranks count up from the two: rank 0 gives "2", rank 8 gives "10", and rank 12 is the ace,
    // written "1".
    switch (rank) {
    case 12:
        return QStringLiteral("1");
    case 11:
        return QStringLiteral("king");
    case 10:
        return QStringLiteral("queen");
    case 9:
        return QStringLiteral("jack");
    default:
        return QString::number(rank + 2);
    }
}

} // namespace

QString CardFaces::elementId(CardId card) const
{
    // For the queen of hearts (rank 10) this gives "heart_queen" under SuitRank and "queen_heart"
    // under RankSuit.
    return m_scheme == Scheme::SuitRank ? SuitWord(card.group) + QLatin1Char('_') + RankWord(card.rank)
                                        : RankWord(card.rank) + QLatin1Char('_') + SuitWord(card.group);
}

bool CardFaces::load(const QString &path, QString *error)
{
    if (!m_svg.load(path)) {
        *error = QStringLiteral("%1: not a readable SVG file").arg(path);
        return false;
    }
    // SuitRank is tried first, so a file holding both spellings of the ace counts as SuitRank.
    if (m_svg.elementExists(QStringLiteral("spade_1")))
        m_scheme = Scheme::SuitRank;
    else if (m_svg.elementExists(QStringLiteral("1_spade")))
        m_scheme = Scheme::RankSuit;
    else {
        *error = QStringLiteral("%1: no card faces named as in GNOME's (spade_1) or KDE's (1_spade) decks").arg(path);
        return false;
    }
    QStringList missing;
    // Every missing face is gathered, so one message names them all rather than only the first.
    for (CardId card : AllCards())
        if (card.group != CardGroup::Jokers && !m_svg.elementExists(elementId(card)))
            missing.append(elementId(card));
    if (!missing.isEmpty()) {
        *error = QStringLiteral("%1: faces missing: %2").arg(path, missing.join(QLatin1Char(' ')));
        return false;
    }
    m_bounds = m_svg.boundsOnElement(elementId(CardId{CardGroup::Spades, 12})).size();
    // The guard keeps cardSize from dividing by a zero width.
    if (m_bounds.width() <= 0 || m_bounds.height() <= 0) {
        *error = QStringLiteral("%1: the ace of spades has no size").arg(path);
        return false;
    }
    return true;
}

QSize CardFaces::cardSize(int width) const
{
    // Bounds of 200 by 300 at a width of 80 give a height of qRound(80 * 300 / 200) = 120.
    return QSize(width, qRound(width * m_bounds.height() / m_bounds.width()));
}

QPixmap CardFaces::face(CardId card, int width)
{
    // The width is part of the key, so each width keeps its own pixmap; nothing in this class
    // removes an entry.
    const QString key = CardCode(card) + QLatin1Char('@') + QString::number(width);
    if (const auto kept = m_cache.constFind(key); kept != m_cache.cend())
        return *kept;
    const QSize size = cardSize(width);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The fill leaves the area outside the face's drawing transparent rather than holding whatever
    // the new image contained.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_svg.render(&painter, elementId(card), QRectF(QPointF(0, 0), size));
    painter.end();
    const QPixmap pixmap = QPixmap::fromImage(image);
    m_cache.insert(key, pixmap);
    return pixmap;
}

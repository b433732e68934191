#pragma once

#include "model/cards/cardmodel.h"

#include <QHash>
#include <QPixmap>
#include <QSvgRenderer>

// Card faces drawn from a third-party SVG deck. GNOME's decks (aisleriot) name
// a face "spade_1", "heart_queen"; KDE's (kdegames-card-data) "1_spade",
// "queen_heart". Each face is drawn once per width and kept.
class CardFaces {
public:
    enum class Scheme { SuitRank, RankSuit };

    // False with a message when the file is no deck of either kind.
    bool load(const QString &path, QString *error);
    Scheme scheme() const { return m_scheme; }
    QString elementId(CardId card) const;
    // A face of the given width; its height keeps the deck's own proportions.
    QSize cardSize(int width) const;
    QPixmap face(CardId card, int width);

private:
    QSvgRenderer m_svg;
    Scheme m_scheme = Scheme::SuitRank;
    QSizeF m_bounds;
    QHash<QString, QPixmap> m_cache;
};

#pragma once

#include "model/cardmodel.h"
#include "model/tablevision.h"

#include <QImage>
#include <QList>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointF>

#include <array>
#include <optional>

class CardTracker;
class FaceBook;

// Reads the cards played off still looks at a game's trick area. A face seen
// for the first time waits for the user's entry and is learned from it; a
// learned face is entered as the play of the seat whose turn it is. Faces are
// compared only with cards still to be played, and a face that fits none, or
// two about equally, is left to the user.
class TableWatch : public QObject {
    Q_OBJECT

public:
    // How alike a face must be to its card, and how much more than to any other:
    // a game draws a card the same way each time, so its own face fits almost
    // exactly (above 0.99), while two cards of one colour and rank share most of
    // their pixels (the two of spades is 0.96 like the two of clubs in KDE's deck).
    static constexpr double Accept = 0.98;
    static constexpr double Margin = 0.01;

    TableWatch(CardTracker &cards, const TableVision &vision, FaceBook &faces, QObject *parent = nullptr);

    // A look at the trick area once it has been still for a moment.
    void look(const QImage &area);
    // The next look starts afresh: the table's window was resized or came back.
    void restart();

    // Faces learned at the card size on the table (the nearest learned size before a card was seen).
    int known();
    QSize cardSize() const { return m_cardSize; }

    enum class Note { CardNotSeen };

signals:
    // A card seen played: to be entered as a typed code is.
    void enter(CardId card);
    void noted(TableWatch::Note note);
    void knownChanged();

private:
    struct Seen {
        QImage face;
        QRect box;
        std::optional<CardId> match; // the learned face it fits, if one does
        bool entered = false;        // by the watch, or by the user at its place
    };
    using Place = std::pair<int, int>; // a trick of the record, and a card of it

    void handChanged();
    // part: only that band of the card shows (empty: none), so its face is not learned.
    bool arrived(const QImage &area, QRect change, std::optional<QRect> part = std::nullopt);
    std::optional<CardId> identify(const QImage &area, QRect &box, const QRect &part, bool *shownAgain = nullptr);
    void learn(CardId card, const Seen &seen);
    void catchUp();
    void keepEmpty(const QImage &area, const QList<QRect> &cards);
    std::optional<int> nextSeat(bool gathered) const;
    std::optional<QRect> nextSpot(bool gathered) const;
    Place next() const;
    std::optional<QRect> landing(int seat) const;
    QRect cardBox(QPoint centre) const;

    CardTracker &m_cards;
    const TableVision &m_vision;
    FaceBook &m_faces;

    QImage m_last;          // the last look
    QImage m_empty;         // the table as it shows where no card lies
    QList<QRect> m_onTable; // the cards of the trick on the table, in the order they came
    int m_trick = 0;        // which trick of the record that is
    int m_shown = 0;        // its cards on the table before the watch saw any come
    QSize m_cardSize;
    QMap<Place, Seen> m_seen;
    QHash<std::pair<qint64, QRect>, QImage> m_parts; // parts of faces compared, by face and part // faces seen in this trick and the last, by their place in the record
    QList<CardId> m_entering;
    int m_plays = 0;
    std::array<QPointF, 4> m_landingSum{};
    std::array<int, 4> m_landings{};
};

#pragma once

#include "model/cards/cardmodel.h"
#include "model/watch/seatplaces.h"
#include "model/watch/tablevision.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include <optional>

class CardTracker;
class LearnedFaces;

// What a face on the table says, from the face alone.
struct FaceReading {
    std::optional<CardId> card; // none: unknown, or too like two learned faces
    QRect box;                  // where the face fits best, to the pixel
    double score = -1;          // how well the whole face fits there
};

// Says which learned face a card on the table shows. A card is named only
// when its whole face fits near exactly (Accept) and its corner index, where
// rank and suit are printed, shows next to no pixel unlike it, clearly fewer
// than any other learned face's: some decks draw the court cards of spades and clubs alike but for
// that small sign. `where` is a box around the card, at least its size;
// `visible` the part of the card that shows (in its own coordinates).
FaceReading ReadFace(const TableVision &vision, const QImage &area, const QRect &where,
                     const QMap<int, QImage> &faces, const QRect &visible);
// The face's corner index, in the face's own coordinates.
QRect CornerIndex(QSize card);

// Reads the cards played off still looks at a game's trick area, a pipeline
// that runs once per look:
//   find     the cards that came to rest, each boxed from its own outline;
//   read     which card each one is, from its face alone (ReadFace), or unknown;
//   place    whose card it is, from the places each seat's cards rest at;
//   check    it against the record: not played before, not a suit its seat
//            showed out of, not a card the holders reasoning gives another seat;
//   enter    in the order the table showed them.
// A card is named by two witnesses: its corner index, read by a reader trained
// on many decks, and the face learned for it; where both speak they must agree.
// A face is learned only from the user's entry of the one unknown card that
// came to rest since the last entry, and only where the corner does not name
// another card; nothing is learned from a place in the trick.
class TableWatch : public QObject {
    Q_OBJECT

public:
    // How alike a face must be to its card: a game draws a card the same way each
    // time, so its own face fits almost exactly, while two cards of one colour
    // and rank share most of their pixels (0.96 in KDE's deck, 0.99 for some
    // court cards whole; their corner index tells them apart).
    static constexpr double Accept = 0.98;
    // Pixels of the corner index that may differ from the card's own face (a
    // part of the index: a game redraws its cards alike to the pixel), and how
    // many more must differ from any other face's.
    static constexpr double IndexSlack = 0.01;
    static constexpr double IndexMargin = 4;

    TableWatch(CardTracker &cards, const TableVision &vision, LearnedFaces &faces, QObject *parent = nullptr);

    // A look at the trick area once it has been still for a moment.
    void look(const QImage &area);
    // The next look starts afresh: the table's window was resized or came back.
    void restart();
    // The learned faces were forgotten: learning starts again at once.
    void forgotten();

    // Faces learned at the card size on the table (the nearest learned size before a card was seen).
    int known();
    QSize cardSize() const { return m_cardSize; }
    // Unknown cards at rest on the table, waiting for the user's entry.
    int waiting() const;

signals:
    // A card seen played: to be entered as a typed code is.
    void enter(CardId card);
    // Something the user should know, said once for each thing.
    void noted(const QString &note);
    // What it knows or waits for changed.
    void knownChanged();

private:
    // A card lying on the table.
    struct TableCard {
        QRect box;                  // to the pixel, in the area
        QImage face;                // as it came to rest; null when not whole or not exactly located
        std::optional<CardId> card; // what its face says, or the user's entry for it
        int look = 0;               // the look it came to rest in
        bool ordered = true;        // its place among the cards of its look is known
        bool afterHand = false;     // came when the record's hand was over: the next hand's
        enum class Fate {
            Waiting, // a play not yet in the record
            Entered, // in the record, by the watch or the user
            Old      // no play: there before, shown again, taken back, or part of a redrawn table
        } fate = Fate::Waiting;
    };

    // The pipeline's steps.
    QList<QRect> findCards(const QImage &area, const QList<QRect> &changes, const QList<QRect> &covered) const;
    std::optional<QRect> locate(const QImage &area, const QRect &place) const;
    FaceReading readCard(const QImage &area, const QRect &where, const QRect &visible = {});
    std::optional<CardId> readCorner(const QImage &card, const QRect &visible = {}) const;
    std::optional<CardId> witnessed(std::optional<CardId> face, std::optional<CardId> corner);
    std::optional<int> seatAt(const QRect &box) const;
    int placeOf(int seat) const;
    int seatAtFirstPlace() const;
    void placeSeatsByFirstLead(const QRect &box);
    void keepPlace(int seat, const QRect &box);
    QString checkPlay(CardId card, int seat) const;
    void settle();

    // Helpers of the steps.
    bool alike(const QImage &a, const QImage &b) const;
    bool stillThere(const QImage &area, qsizetype index, const QList<TableCard> &came) const;
    QList<TableCard> readCards(const QImage &area, const QList<QRect> &regions);
    void addCards(const QList<TableCard> &came);
    void keepEmpty(const QImage &area);
    bool learnCardSize(const QImage &area, const QList<QRect> &regions, const QList<QRect> &covered);
    QMap<int, QImage> facesAtSize();
    bool ready() const;
    void handChanged();
    void cardChanged(CardId card, CardState state);
    void userEntered(CardId card, std::optional<int> seat, int index);
    void learn(CardId card, const QImage &face, std::optional<CardId> misread);
    void note(const QString &text);
    void noteMissing();
    QRect cardBox(QPoint centre) const;

    CardTracker &m_cards;
    const TableVision &m_vision;
    LearnedFaces &m_faces;

    // What the watch keeps between looks:
    QImage m_last;             // the last look, to find what changed
    QImage m_empty;            // the table as it shows where no card lies
    QSize m_cardSize;          // told by the first card seen whole
    QList<TableCard> m_table;  // the cards on the table now, in the order they came to rest
    QList<TableCard> m_left;   // unknown cards gone with their trick before the user entered them
    int m_look = 0;            // looks taken, to tell cards that came in one look
    bool m_inStep = true;      // every unknown card that came to rest was paired with an entry
    bool m_behind = false;     // a trick left the table before the record had all its cards
    int m_plays = 0;           // plays in the record at the last change, to tell an entry from an undo
    // What the watch read for each play it entered, by the play's place in the record: taught
    // to the user's card when the user takes the entry back and enters another.
    QMap<int, std::pair<CardId, QImage>> m_readFor;
    QList<CardId> m_entering;  // the watch's own entries, under way
    SeatPlaces m_places;       // where each seat's cards come to rest, kept with the faces
    std::optional<int> m_firstPlaceSeat; // this hand's seat at the first place, where the first lead told it
    QSet<QString> m_said;      // notes said once
    QList<QImage> m_backs;     // the cards' backs, seen twice at once
    std::optional<QRgb> m_plain; // this look's table colour, where the table is one colour
};

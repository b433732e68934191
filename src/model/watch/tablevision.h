#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QtPlugin>

#include <memory>

// Image work for the table watcher. It lives in a module of its own, loaded
// when watching starts: the vision library costs start-up time and memory
// that a strip nobody watches with never needs. Images are QImage::Format_RGB32.
class TableVision {
public:
    virtual ~TableVision() = default;

    // Where two looks at the same area differ beyond noise (anti-aliasing,
    // dithering): one box per changed place, parts closer than a few pixels
    // joined, the largest first.
    virtual QList<QRect> changes(const QImage &before, const QImage &after) const = 0;

    struct Likeness {
        double score = -1; // correlation coefficient, 1 for the same picture
        QPoint at;         // the face's top left in the area where it fits best
    };
    // How well each face fits the area within `where` (a box at least as large
    // as the faces, which are all of one size).
    virtual QList<Likeness> compare(const QImage &area, const QRect &where, const QList<QImage> &faces) const = 0;

    // Part of the box where two looks differ beyond noise.
    virtual double changedShare(const QImage &before, const QImage &after, const QRect &box) const = 0;

    // Part of the box's margin that is light and nearly grey: a card's face
    // shows its paper there, a felt or a table does not.
    virtual double paperShare(const QImage &area, const QRect &box) const = 0;

    struct IndexReading {
        QString code;          // the card's typed code ("QS", "10H"); empty: unknown
        double confidence = 0; // the reader's, at least its threshold when named
    };
    // A face-up card named from its corner index, the rank over the suit sign
    // printed at its top left (and upside down at its bottom right), by a reader
    // trained on many decks: no face need be learned. `card` is the card's whole
    // box, upright; a corner outside `visible` (its own coordinates) is covered
    // and not read. Unknown below the reader's threshold, and where the two
    // corners name different cards.
    virtual IndexReading readIndex(const QImage &card, const QRect &visible) const = 0;
    // Tests read at another confidence than the model's own threshold.
    virtual void setReaderThresholdForTesting(double threshold) = 0;
};

class TableVisionModule {
public:
    virtual ~TableVisionModule() = default;
    virtual std::unique_ptr<TableVision> createVision() = 0;
};

#define TableVisionModule_iid "org.orvane.Tallyboard.TableVisionModule/2"
Q_DECLARE_INTERFACE(TableVisionModule, TableVisionModule_iid)

// The module, loaded on first use; null (and logged) when it cannot be.
TableVisionModule *LoadTableVision();

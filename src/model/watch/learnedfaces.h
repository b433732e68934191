#pragma once

#include "model/cards/cardmodel.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

// The card faces learned for one game program, kept per card size in the
// user's data folder: <root>/<program>/<W>x<H>/<code>.png. Nothing else is
// written; a file that is not a face of its folder's size is left out and logged.
class LearnedFaces {
public:
    LearnedFaces(const QString &root, const QString &program);

    // A window class as a folder name: nothing in it can leave the faces folder.
    static QString FolderName(const QString &program);
    // $XDG_DATA_HOME/Orvane/faces, else ~/.local/share/Orvane/faces.
    static QString DefaultRoot();

    QString folder() const { return m_folder; }
    // The faces learned at one size, read from disk on first ask.
    const QMap<int, QImage> &faces(QSize size);
    // The sizes learned so far, and the one nearest a size (none: invalid).
    QList<QSize> sizes() const;
    QSize nearest(QSize size) const;
    int known(QSize size);

    // Kept at once; a face that cannot be written is logged and kept in memory.
    void learn(QSize size, CardId card, const QImage &face);
    void unlearn(QSize size, CardId card);
    // Where the places of the seats' cards at a size are kept, beside its faces.
    QString placesFile(QSize size) const;
    // Every face of the program, on disk too.
    void forget();

    static int Key(CardId card) { return int(card.group) * 16 + card.rank; }
    static CardId FromKey(int key) { return {CardGroup(key / 16), key % 16}; }

private:
    QString sizeFolder(QSize size) const;
    QString m_folder;
    QMap<QString, QMap<int, QImage>> m_loaded; // by size folder name
};

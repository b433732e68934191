/*
 * Keeps learned card face images on disk and in memory, one folder per card size under the
 * program's folder. faces() reads a size's folder once into m_loaded, keyed by Key(card), and
 * later calls return that cached map. learn and unlearn call faces() first, so the cache holds the
 * disk's faces before they change it and the file. sizes() and nearest() join the size folders on
 * disk with cached sizes that hold faces. forget() empties both the cache and the folder.
 */
#include "model/watch/learnedfaces.h"
#include "model/cards/cardentry.h"
#include "model/base/diagnostics.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace {
// A size folder is named W x H, each 1 to 4 digits with no leading zero, e.g. "71x96"; sizes()
// skips any other folder.
const QRegularExpression SizeName(QStringLiteral("^([1-9][0-9]{0,3})x([1-9][0-9]{0,3})$"));
QString SizeName_(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}
} // namespace

LearnedFaces::LearnedFaces(const QString &root, const QString &program)
    : m_folder(root + QLatin1Char('/') + FolderName(program))
{
}

QString LearnedFaces::FolderName(const QString &program)
{
    QString name;
    // Only the first 64 characters count, and any non-ASCII or other character becomes '_', so
    // "Sol Game" gives "Sol_Game".
    for (const QChar c : program.left(64))
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' || c == u'.' ? c : u'_';
    // "." and ".." would name a folder above; a leading dot would hide it.
    while (name.startsWith(u'.'))
        name[0] = u'_';
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QString LearnedFaces::DefaultRoot()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored in favour of ~/.local/share.
    const QString data = xdg.startsWith(u'/') ? xdg : QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Orvane/faces");
}

QString LearnedFaces::sizeFolder(QSize size) const
{
    return m_folder + QLatin1Char('/') + SizeName_(size);
}

const QMap<int, QImage> &LearnedFaces::faces(QSize size)
{
    const QString name = SizeName_(size);
    auto found = m_loaded.find(name);
    if (found != m_loaded.end())
        return *found;
    QMap<int, QImage> faces;
    const QDir dir(sizeFolder(size));
    for (const QString &file : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const std::optional<CardId> card = CardFromCode(QStringView(file).chopped(4));
        QImage face;
        // The name must parse as a card and give back exactly the same code, so a name spelt
        // another way is not loaded and is dropped below.
        if (card && CardCode(*card) == file.chopped(4))
            face.load(dir.filePath(file), "PNG");
        // A face is also null when it was never loaded; a 70x96 picture in the 71x96 folder is
        // left out.
        if (face.isNull() || face.size() != size) {
            qCWarning(lcWatch).noquote() << "A learned face that is not one is left out:" << dir.filePath(file);
            continue;
        }
        faces.insert(Key(*card), face.convertToFormat(QImage::Format_RGB32));
    }
    // Cached even when empty, so a missing folder is not read again until forget() clears the
    // cache.
    return *m_loaded.insert(name, faces);
}

QList<QSize> LearnedFaces::sizes() const
{
    QList<QSize> sizes;
    for (const QString &name : QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto match = SizeName.match(name);
        if (match.hasMatch())
            sizes << QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    // A cached size with faces counts even when its folder was never written.
    for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
        const auto match = SizeName.match(it.key());
        const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
        if (!it->isEmpty() && !sizes.contains(size))
            sizes << size;
    }
    return sizes;
}

QSize LearnedFaces::nearest(QSize size) const
{
    QSize best;
    double bestDistance = 0;
    for (const QSize &known : sizes()) {
        // Straight-line distance: known 71x96 against 70x94 gives hypot(1, 2), about 2.24; on a
        // tie the first size listed is kept.
        const double distance = std::hypot(known.width() - size.width(), known.height() - size.height());
        if (!best.isValid() || distance < bestDistance) {
            best = known;
            bestDistance = distance;
        }
    }
    return best;
}

int LearnedFaces::known(QSize size)
{
    // An invalid size gives 0 without reading the disk.
    return size.isValid() ? int(faces(size).size()) : 0;
}

void LearnedFaces::learn(QSize size, CardId card, const QImage &face)
{
    // Loads the folder first; otherwise the insert below would make a cache with only this face,
    // and faces() would never read the others.
    faces(size);
    m_loaded[SizeName_(size)].insert(Key(card), face.convertToFormat(QImage::Format_RGB32));
    const QString folder = sizeFolder(size);
    QSaveFile file(folder + QLatin1Char('/') + CardCode(card) + QStringLiteral(".png"));
    // QSaveFile only replaces the file on commit, so a failed write leaves any older file as it
    // was; the face stays in memory either way.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || !face.save(&file, "PNG") || !file.commit())
        qCWarning(lcWatch).noquote() << "A learned face cannot be kept in" << folder << file.errorString();
}

QString LearnedFaces::placesFile(QSize size) const
{
    return sizeFolder(size) + QStringLiteral("/places.txt");
}

void LearnedFaces::unlearn(QSize size, CardId card)
{
    faces(size);
    m_loaded[SizeName_(size)].remove(Key(card));
    QFile::remove(sizeFolder(size) + QLatin1Char('/') + CardCode(card) + QStringLiteral(".png"));
}

void LearnedFaces::forget()
{
    // Cleared first, so later calls read from disk again.
    m_loaded.clear();
    if (QDir(m_folder).exists() && !QDir(m_folder).removeRecursively())
        qCWarning(lcWatch).noquote() << "The learned faces in" << m_folder << "cannot all be removed";
}

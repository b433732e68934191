#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;
class QRandomGenerator;

// Reading the program's plain text files (tips, licence) and the tip list
// behind the tip of the day. Nothing here needs a window.

// Text files are read up to these many bytes; anything past that is ignored,
// so a huge file cannot stall or exhaust the window that shows it. A tips file
// holds a few kilobytes, a licence text a few dozen.
inline constexpr qint64 MaxTipsFileBytes = 1024 * 1024;
inline constexpr qint64 MaxLicenceFileBytes = 8 * 1024 * 1024;
// Laying out a line without break opportunities takes time that grows with
// the square of its length; longer lines are shown broken into pieces.
inline constexpr int MaxShownLineChars = 16384;
// A tip longer than this is cut where it is shown; its area holds far less.
inline constexpr int MaxShownTipChars = 2000;

// The file's bytes as text: UTF-8 when they are valid UTF-8 (a leading byte
// order mark dropped), else the Windows Western code page (1252), in which
// such files were written. Never fails.
QString DecodeText(const QByteArray &bytes);

// Reads a regular file whole, up to maxBytes, and decodes it. False, with
// empty text and a warning logged, when there is no such file or it cannot be read.
bool ReadTextFile(const QString &path, qint64 maxBytes, QString &text);

// The same for a device open for reading: up to maxBytes from where it stands,
// decoded. A text cut there ends at its last whole line.
QString ReadText(QIODevice &device, qint64 maxBytes);

// Breaks every line longer than maxChars into pieces of that length (never
// inside a surrogate pair); all other text stays as it is.
QString BreakLongLines(const QString &text, int maxChars);

// One entry per line, without its line end. CR LF, CR alone and LF alone each
// end a line; a final line end makes no extra empty line.
QStringList SplitTipLines(const QString &text);

// The 1-based line for a draw r in [0, 1) from n lines: Int(r * n + 1), kept
// within 1..n; 1 when there are none.
int RandomTipNumber(double r, int count);

class TipList {
public:
    // Empties the list, then fills it from the file. False when the path is
    // empty or names no readable file.
    bool load(const QString &path);
    void setLines(const QStringList &lines) { m_lines = lines; }

    // A uniformly drawn line becomes the current one.
    void pickRandom(QRandomGenerator &generator);
    // The next line, after the last the first.
    void stepToNext();

    const QStringList &lines() const { return m_lines; }
    // 1-based; 0 before the first choice.
    int number() const { return m_number; }
    // False while the list is empty: then nothing is shown.
    bool hasCurrent() const { return m_number >= 1 && m_number <= m_lines.size(); }
    QString current() const { return hasCurrent() ? m_lines.at(m_number - 1) : QString(); }

private:
    QStringList m_lines;
    int m_number = 0;
};

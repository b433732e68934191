#include "model/text/textfiles.h"
#include "model/base/diagnostics.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Windows-1252 is Latin-1 but for 0x80..0x9F; its five unassigned bytes stay
// as the Latin-1 control characters.
QString DecodeWindows1252(const QByteArray &bytes)
{
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b < 0xA0) ? high[b - 0x80] : char16_t(b);
    }
    return text;
}

} // namespace

QString DecodeText(const QByteArray &bytes)
{
    // A byte order mark is dropped by the decoder; stateless so that a cut-off
    // sequence at the end counts as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

bool ReadTextFile(const QString &path, qint64 maxBytes, QString &text)
{
    text.clear();
    // Only a regular file: a pipe or device could block or never end.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        qCWarning(lcData).noquote() << "The data file" << path << "is missing or is not a file";
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcData).noquote() << "The data file" << path << "cannot be read:" << file.errorString();
        return false;
    }
    if (file.size() > maxBytes)
        qCInfo(lcData).noquote() << "Only the first" << maxBytes << "bytes of" << path << "are read";
    text = ReadText(file, maxBytes);
    return true;
}

QString ReadText(QIODevice &device, qint64 maxBytes)
{
    QByteArray bytes = device.read(std::max<qint64>(maxBytes, 0));
    // A cut file ends at its last whole line, never inside a character.
    if (!device.atEnd()) {
        const qsizetype lastLineEnd = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        if (lastLineEnd >= 0) {
            bytes.truncate(lastLineEnd + 1);
        } else {
            // No line end to cut at: a UTF-8 character cut in two is left out (a
            // decoder that expects more bytes holds it back) rather than turning
            // all the text into Windows-1252.
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8.decode(bytes);
            if (!utf8.hasError())
                return text;
        }
    }
    return DecodeText(bytes);
}

QString BreakLongLines(const QString &text, int maxChars)
{
    if (maxChars < 2)
        return text;
    QString result;
    qsizetype lineStart = 0;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lineStart = i + 1;
        } else if (i - lineStart >= maxChars && !c.isLowSurrogate()) {
            if (result.isEmpty())
                result.reserve(text.size() + text.size() / maxChars + 1);
            result.append(QStringView(text).sliced(copied, i - copied)).append(u'\n');
            copied = i;
            lineStart = i;
        }
    }
    if (copied == 0)
        return text;
    result.append(QStringView(text).sliced(copied));
    return result;
}

QStringList SplitTipLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

int RandomTipNumber(double r, int count)
{
    if (count <= 0)
        return 1;
    // r * n can round up to n when r is just below 1.
    return std::clamp(static_cast<int>(r * count + 1), 1, count);
}

bool TipList::load(const QString &path)
{
    m_lines.clear();
    QString text;
    if (!ReadTextFile(path, MaxTipsFileBytes, text))
        return false;
    m_lines = SplitTipLines(text);
    return true;
}

void TipList::pickRandom(QRandomGenerator &generator)
{
    m_number =
        RandomTipNumber(generator.generateDouble(), static_cast<int>(std::min<qsizetype>(m_lines.size(), INT_MAX)));
}

void TipList::stepToNext()
{
    ++m_number;
    if (m_number > m_lines.size())
        m_number = 1;
}

// Text decoding (UTF-8 or Windows-1252), the breaking of long lines and the
// splitting into tip lines.
#include "model/text/textfiles.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the line length, the rest is the file.
    const int maxChars = data[0] % 64;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const QString text = DecodeText(bytes);
    // Either the bytes were UTF-8 (less a byte order mark) or every byte is one character.
    const QByteArray utf8 = text.toUtf8();
    FUZZ_CHECK(utf8 == bytes || (bytes.startsWith("\xEF\xBB\xBF") && utf8 == bytes.mid(3))
               || text.size() == bytes.size());

    const QString shown = BreakLongLines(text, maxChars);
    // Only line ends are added...
    FUZZ_CHECK(QString(shown).remove(u'\n') == QString(text).remove(u'\n'));
    // ...and no line is longer than asked, but for a surrogate pair kept whole.
    if (maxChars >= 2) {
        for (const QStringView line : QStringView(shown).split(QLatin1Char('\n'))) {
            for (const QStringView piece : line.split(QLatin1Char('\r')))
                FUZZ_CHECK(piece.size() <= maxChars + 1);
        }
    }

    const QStringList lines = SplitTipLines(text);
    QString joined = text;
    joined.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (joined.endsWith(u'\n'))
        joined.chop(1);
    FUZZ_CHECK(lines.join(u'\n') == joined);
    for (const QString &line : lines)
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
    return 0;
}

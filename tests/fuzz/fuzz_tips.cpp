// A tips file read as the tip of the day reads it, cut at a size the first
// byte picks, then drawn from and stepped through.
#include "model/text/textfiles.h"
#include "fuzzcheck.h"

#include <QBuffer>
#include <QRandomGenerator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const qint64 maxBytes = data[0] * 4;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QString text = ReadText(buffer, maxBytes);
    // A cut text ends at a line end when there is one to end at.
    const QByteArray head = bytes.left(maxBytes);
    if (bytes.size() > maxBytes && (head.contains('\n') || head.contains('\r')))
        FUZZ_CHECK(text.endsWith(u'\n') || text.endsWith(u'\r'));

    TipList tips;
    tips.setLines(SplitTipLines(text));
    FUZZ_CHECK(!tips.hasCurrent());
    QRandomGenerator generator{quint32(size)};
    tips.pickRandom(generator);
    FUZZ_CHECK(tips.hasCurrent() == !tips.lines().isEmpty());
    for (int step = 0; step <= tips.lines().size() && step < 8; ++step) {
        tips.stepToNext();
        FUZZ_CHECK(tips.hasCurrent() == !tips.lines().isEmpty());
        FUZZ_CHECK(!tips.current().contains(u'\n'));
    }
    return 0;
}

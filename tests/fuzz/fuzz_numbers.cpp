// Numbers read from text: stored settings values, and the whole-number and
// leading-number conversions of the window designs.
#include "model/text/stringtable.h"
#include "fuzzcheck.h"
#include "model/settings/settingstable.h"

#include <QRegularExpression>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // UTF-8 reaches every character a hand-edited INI file can hold.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const std::optional<int32_t> stored = StoredInt(text);
    const std::optional<int> whole = WholeNumber(text);
    const double leading = LeadingNumber(text);
    FUZZ_CHECK(std::isfinite(leading));
    // One text never reads as two different numbers.
    if (stored && whole)
        FUZZ_CHECK(*stored == *whole);
    // A plain integer, blanks around it, reads the same every way.
    static const QRegularExpression plain(QStringLiteral("^ *[+-]?[0-9]+ *$"));
    if (stored && plain.match(text).hasMatch())
        FUZZ_CHECK(leading == double(*stored));
    return 0;
}

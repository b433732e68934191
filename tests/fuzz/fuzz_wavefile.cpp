// The wave-file header reader, on any bytes.
#include "fuzzcheck.h"
#include "platform/sound/wavefile.h"

#include <QBuffer>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // A duration is checked only when the reader returns one: whatever the bytes, it must be a
    // finite, non-negative number of seconds, and an empty result passes.
    const std::optional<double> seconds = WaveDuration(buffer);
    if (seconds)
        FUZZ_CHECK(std::isfinite(*seconds) && *seconds >= 0);
    return 0;
}

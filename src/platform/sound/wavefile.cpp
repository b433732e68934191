/*
 * Works out a WAVE file's length in seconds as the data chunk's byte count over the fmt chunk's
 * byte rate. The path overload checks and opens the file for the device overload, which walks at
 * most 64 chunks and gives no value for anything it cannot read or play.
 */
#include "platform/sound/wavefile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

std::optional<double> WaveDuration(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return WaveDuration(file);
}

std::optional<double> WaveDuration(QIODevice &device)
{
    if (device.isSequential() || !device.seek(0))
        return std::nullopt;
    const QByteArray head = device.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;

    // A chunk that claims to end past the end of the file ends the walk; some
    // devices cannot even seek there.
    const auto skipTo = [&device](qint64 pos) { return pos <= device.size() && device.seek(pos); };
    quint32 byteRate = 0;
    quint16 format = 0;
    // Walk the chunks up to the data chunk; fmt must come first.
    for (int chunks = 0; chunks < 64; ++chunks) {
        const QByteArray header = device.read(8);
        if (header.size() < 8)
            return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        // Chunks are padded to an even length: a 7-byte chunk whose body starts at 20 is followed
        // by the next header at 28.
        const qint64 next = device.pos() + size + (size & 1);
        if (header.startsWith("fmt ")) {
            const QByteArray fmt = device.read(qMin<quint32>(size, 64));
            if (fmt.size() < 16)
                return std::nullopt;
            format = qFromLittleEndian<quint16>(fmt.constData());
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            if (!skipTo(next))
                return std::nullopt;
        } else if (header.startsWith("data")) {
            // The PCM, IEEE float and extensible format tags; a data chunk met before any fmt
            // chunk leaves format at 0 and is refused.
            const bool playable = (format == 1 || format == 3 || format == 0xFFFE) && byteRate > 0;
            if (!playable)
                return std::nullopt;
            const qint64 available = device.size() - device.pos();
            // Only bytes actually present count: 352800 claimed bytes at 176400 per second give
            // 2.0 s, but 1.0 s if just 176400 remain.
            return double(qMin<qint64>(size, available)) / byteRate;
        } else if (!skipTo(next)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

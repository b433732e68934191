#include "sound/wavefile.h"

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
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;

    quint32 byteRate = 0;
    quint16 format = 0;
    // Walk the chunks up to the data chunk; fmt must come first.
    for (int chunks = 0; chunks < 64; ++chunks) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        if (header.startsWith("fmt ")) {
            const QByteArray fmt = file.read(qMin<quint32>(size, 64));
            if (fmt.size() < 16)
                return std::nullopt;
            format = qFromLittleEndian<quint16>(fmt.constData());
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            if (!file.seek(file.pos() - fmt.size() + size + (size & 1)))
                return std::nullopt;
        } else if (header.startsWith("data")) {
            const bool playable = (format == 1 || format == 3 || format == 0xFFFE) && byteRate > 0;
            if (!playable)
                return std::nullopt;
            const qint64 available = file.size() - file.pos();
            return double(qMin<qint64>(size, available)) / byteRate;
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

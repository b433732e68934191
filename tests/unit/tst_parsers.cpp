// The readers of bytes from outside the program, fed bytes directly as the
// fuzz targets in tests/fuzz feed them; inputs the fuzzers found stay here.
#include "model/text/stringtable.h"
#include "model/text/textfiles.h"
#include "model/settings/settingstable.h"
#include "platform/sound/wavefile.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

namespace {

// Writes the value as four little-endian bytes, the byte order of every RIFF size field; 8000
// becomes 40 1F 00 00.
QByteArray Le32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// A chunk as it is stored: id, size, body; a size of -1 gives the body's own.
QByteArray Chunk(const char *id, const QByteArray &body, qint64 size = -1)
{
    // Passing a size other than the body's lets a row make a chunk claim bytes that are not there;
    // the cast wraps it into the 32-bit field.
    return QByteArray(id, 4) + Le32(quint32(size < 0 ? body.size() : size)) + body;
}

// 8-bit mono PCM at 8000 samples a second: 8000 bytes a second.
QByteArray Fmt(quint16 format = 1)
{
    QByteArray body;
    // The format tag goes in as two little-endian bytes, then a channel count of one.
    body.append(char(format & 0xFF)).append(char(format >> 8)).append("\x01\x00", 2);
    // Sample rate and byte rate are both 8000, block align is 1, and each sample is 8 bits: the
    // 16-byte body of the standard fmt chunk.
    body.append(Le32(8000)).append(Le32(8000)).append("\x01\x00\x08\x00", 4);
    return Chunk("fmt ", body);
}

QByteArray Riff(const QByteArray &chunks)
{
    // The RIFF size counts the WAVE tag as well as the chunks, hence the extra 4.
    return "RIFF" + Le32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

// Reports itself as sequential, so a reader must treat the in-memory bytes as a stream it cannot
// seek in.
class SequentialBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    bool isSequential() const override { return true; }
};

} // namespace

class TestParsers : public QObject {
    Q_OBJECT

private slots:
    void waveHeaders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("seconds"); // -1: not a playable wave
        const QByteArray data80 = Chunk("data", QByteArray(80, '\x80'));
        // 80 bytes at 8000 bytes a second is 0.01 seconds.
        QTest::newRow("pcm") << Riff(Fmt() + data80) << 0.01;
        QTest::newRow("float") << Riff(Fmt(3) + data80) << 0.01;
        QTest::newRow("extensible") << Riff(Fmt(0xFFFE) + data80) << 0.01;
        QTest::newRow("compressed") << Riff(Fmt(0x55) + data80) << -1.0;
        // INFOx is five bytes, so a pad byte follows it; the walk must step over that byte to
        // reach data.
        QTest::newRow("odd chunk and its pad byte") << Riff(Fmt() + Chunk("LIST", "INFOx") + '\0' + data80) << 0.01;
        // The duration comes from the 40 bytes present, 40 / 8000 = 0.005, not from the claimed
        // size.
        QTest::newRow("data claims more than there is")
            << Riff(Fmt() + Chunk("data", QByteArray(40, 0), 0xFFFFFFFF)) << 0.005;
        QTest::newRow("chunk claims more than there is")
            << Riff(Fmt() + Chunk("LIST", "INFO", 0xFFFFFFF0) + data80) << -1.0;
        // mid(8) drops the fmt chunk's own id and size, leaving its body to be wrapped again with
        // an oversized claim.
        QTest::newRow("fmt claims more than there is")
            << Riff(Chunk("fmt ", Fmt().mid(8), 0x7FFFFFFF) + data80) << -1.0;
        QTest::newRow("data before fmt") << Riff(data80 + Fmt()) << -1.0;
        // 28 bytes hold the 12-byte RIFF header, the 8-byte fmt header and half of its 16-byte
        // body.
        QTest::newRow("cut in fmt") << Riff(Fmt() + data80).left(28) << -1.0;
        QTest::newRow("header only") << QByteArray("RIFF\x04\0\0\0WAVE", 12) << -1.0;
        QTest::newRow("empty") << QByteArray() << -1.0;
    }
    void waveHeaders()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(double, seconds);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // A chunk past the end stops the walk before the device has to complain.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        // value_or(-1) turns a missing duration into the -1 the rows use for no wave.
        QCOMPARE(WaveDuration(buffer).value_or(-1), seconds);
    }

    void aWaveHeaderNeedsADeviceThatCanSeek()
    {
        QByteArray bytes = Riff(Fmt() + Chunk("data", QByteArray(80, 0)));
        SequentialBuffer stream(&bytes);
        QVERIFY(stream.open(QIODevice::ReadOnly));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        // These are the same bytes as the pcm row, which gives 0.01 seconds from a seekable
        // buffer.
        QVERIFY(!WaveDuration(stream));
    }

    void storedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value"); // past the 32-bit range: none
        // 2^40 lies outside the 32-bit range, so it can stand for no value without clashing with
        // any result.
        const qint64 none = qint64(1) << 40;
        QTest::newRow("plain") << "102" << qint64(102);
        QTest::newRow("negative") << "-7" << qint64(-7);
        QTest::newRow("plus sign") << "+7" << qint64(7);
        QTest::newRow("leading zeros") << "007" << qint64(7);
        QTest::newRow("blanks around") << " 12 " << qint64(12);
        QTest::newRow("lowest") << "-2147483648" << qint64(-2147483648LL);
        QTest::newRow("highest") << "2147483647" << qint64(2147483647);
        // This row and the next sit one past each end of the 32-bit range.
        QTest::newRow("just past the highest") << "2147483648" << none;
        QTest::newRow("just past the lowest") << "-2147483649" << none;
        QTest::newRow("past 64 bits") << "99999999999999999999" << none;
        QTest::newRow("trailing text") << "12abc" << none;
        QTest::newRow("fraction") << "1.5" << none;
        QTest::newRow("exponent") << "1E2" << none;
        QTest::newRow("hexadecimal") << "0x10" << none;
        QTest::newRow("thousands separator") << "1,000" << none;
        QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0663") << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("sign alone") << "-" << none;
    }
    void storedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        const std::optional<int32_t> stored = StoredInt(text);
        QCOMPARE(stored ? qint64(*stored) : qint64(1) << 40, value);
    }

    void stringTables_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("entries"); // "id=text", sorted; "none" when no table
        QTest::newRow("table") << QByteArray("{\"110\": \"&Close\", \"102\": \"About\"}")
                               << QStringList{"102=About", "110=&Close"};
        // Only -5 survives; 1e2 is refused even though it reads as 100 in floating point.
        QTest::newRow("keys that are no number are left out")
            << QByteArray("{\"abc\": \"x\", \"1e2\": \"y\", \"-5\": \"z\", \"12x\": \"w\"}") << QStringList{"-5=z"};
        QTest::newRow("values that are no text are left out")
            << QByteArray("{\"102\": 5, \"103\": null, \"104\": [\"a\"], \"105\": {\"x\": \"y\"}, \"106\": \"ok\"}")
            << QStringList{"106=ok"};
        QTest::newRow("escapes") << QByteArray("{\"102\": \"tab\\t\\u00e9\"}") << QStringList{"102=tab\té"};
        QTest::newRow("empty object") << QByteArray("{}") << QStringList{};
        QTest::newRow("array") << QByteArray("[\"102\", \"About\"]") << QStringList{"none"};
        QTest::newRow("cut off") << QByteArray("{\"102\": \"Abo") << QStringList{"none"};
        QTest::newRow("nothing") << QByteArray() << QStringList{"none"};
    }
    void stringTables()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, entries);
        QString error;
        const std::optional<QHash<int, QString>> table = ParseStringTable(json, &error);
        QStringList found;
        if (!table)
            found << QStringLiteral("none");
        else
            for (auto it = table->begin(); it != table->end(); ++it)
                found << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        // QHash iterates in no fixed order, so both lists are compared sorted.
        found.sort();
        QCOMPARE(found, entries);
        // The error text must be set exactly when no table comes back.
        QCOMPARE(error.isEmpty(), bool(table));
    }

    void textCutAtALineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QByteArray("one\ntwo\n") << 100 << "one\ntwo\n";
        QTest::newRow("exactly the limit") << QByteArray("one\ntwo") << 7 << "one\ntwo";
        // A limit of 10 ends inside three, so the text falls back to the line end at byte 8.
        QTest::newRow("cut inside a line") << QByteArray("one\ntwo\nthree") << 10 << "one\ntwo\n";
        // The cut at 4 lands between CR and LF, and the CR is kept.
        QTest::newRow("cut after CR") << QByteArray("one\r\ntwo") << 4 << "one\r";
        // With no line end inside the limit, all three bytes are kept.
        QTest::newRow("no line end before the cut") << QByteArray("onetwo\n") << 3 << "one";
        // The 4-byte limit splits the two-byte é, so its first byte is dropped.
        QTest::newRow("a character cut in two without a line end") << QByteArray("caf\xc3\xa9") << 4 << "caf";
        // The literal is split so the escape \x93 does not swallow the hex digit a; of the nine
        // bytes the limit keeps eight, and the expected text reads them as Windows-1252.
        QTest::newRow("Windows-1252 without a line end") << QByteArray("\x93"
                                                                       "a\x94 caf\xe9s")
                                                         << 8 << "“a” café";
        QTest::newRow("nothing asked") << QByteArray("one") << 0 << "";
    }
    void textCutAtALineEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, maxBytes);
        QFETCH(QString, text);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(ReadText(buffer, maxBytes), text);
    }
};

QTEST_MAIN(TestParsers)
#include "tst_parsers.moc"

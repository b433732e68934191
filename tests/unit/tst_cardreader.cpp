// The corner reader on a fixed sample of a deck it was never trained on
// (tests/data/reader: whole faces at two widths, CODE-WIDTH.png; faces blurred
// past reading surely, hard-CODE-*.png; pictures that are no readable index,
// none-*.png): never a wrong card, most cards named at each width.
#include "model/cards/cardentry.h"
#include "model/watch/tablevision.h"

#include <QDir>
#include <QHash>
#include <QTest>

class TestCardReader : public QObject {
    Q_OBJECT

    std::unique_ptr<TableVision> vision;

    static QDir Sample() { return QDir(qEnvironmentVariable("ORVANE_SOURCE_DIR") + "/tests/data/reader"); }

private slots:
    void initTestCase()
    {
        TableVisionModule *module = LoadTableVision();
        QVERIFY(module);
        // The reading itself is tested at a lower confidence than the model's,
        // where it names most cards of this sample: what keeps a wrong card out
        // there is the agreement of its readings.
        vision = module->createVision();
        vision->setReaderThresholdForTesting(0.9);
        QVERIFY(!Sample().entryList({"*.png"}).isEmpty());
    }

    // At the model's own threshold, set where no deck held out of training had a wrong read: never wrong.
    void theShippedThresholdNamesNoWrongCard()
    {
        const std::unique_ptr<TableVision> shipped = LoadTableVision()->createVision();
        QStringList wrong;
        for (const QString &file : Sample().entryList({"*.png"})) {
            const QImage picture = QImage(Sample().filePath(file)).convertToFormat(QImage::Format_RGB32);
            const QString read = shipped->readIndex(picture, {}).code;
            const QString base = QFileInfo(file).completeBaseName();
            const int field = base.startsWith(QLatin1String("hard-")) ? 1 : 0;
            const QString code = base.section('-', field, field);
            if (!read.isEmpty() && CardFromCode(read) != CardFromCode(code))
                wrong << file + " read as " + read;
        }
        QCOMPARE(wrong, QStringList{});
    }

    // Each face named right or not at all; at least nine in ten named at each width.
    void aDeckNeverSeenIsReadRightOrNotAtAll()
    {
        QHash<QString, std::pair<int, int>> namedOf; // width: named, all
        QStringList wrong;
        for (const QString &file : Sample().entryList({"*.png"})) {
            const QString base = QFileInfo(file).completeBaseName();
            const bool hard = base.startsWith(QLatin1String("hard-"));
            const QString code = base.section('-', hard ? 1 : 0, hard ? 1 : 0);
            const QString width = hard ? QStringLiteral("hard") : base.section('-', 1);
            if (code == QLatin1String("none"))
                continue;
            const QImage face = QImage(Sample().filePath(file)).convertToFormat(QImage::Format_RGB32);
            QVERIFY2(!face.isNull() && CardFromCode(code), qPrintable(file));
            const TableVision::IndexReading read = vision->readIndex(face, {});
            auto &[named, all] = namedOf[width];
            ++all;
            if (read.code.isEmpty())
                continue;
            if (CardFromCode(read.code) != CardFromCode(code))
                wrong << file + " read as " + read.code;
            else
                ++named;
        }
        QCOMPARE(wrong, QStringList{});
        QVERIFY(!namedOf.isEmpty());
        namedOf.remove(QStringLiteral("hard")); // right or unknown, however few
        for (auto it = namedOf.cbegin(); it != namedOf.cend(); ++it)
            QVERIFY2(it->first * 10 >= it->second * 9,
                     qPrintable(QStringLiteral("%1 px: %2 of %3 named").arg(it.key()).arg(it->first).arg(it->second)));
    }

    // A back, a face whose corners are covered, the felt: unknown.
    void whatShowsNoIndexIsUnknown()
    {
        const QStringList files = Sample().entryList({"none-*.png"});
        QVERIFY(!files.isEmpty());
        for (const QString &file : files) {
            const QImage picture = QImage(Sample().filePath(file)).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(vision->readIndex(picture, {}).code, QString());
        }
    }

    // A corner outside the part that shows is not read: a card wholly covered but
    // for its middle says nothing, whatever its corners hold.
    void aCoveredCornerIsNotRead()
    {
        const QImage face = QImage(Sample().filePath(QStringLiteral("QS-120.png"))).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!face.isNull());
        const QRect middle = face.rect().adjusted(face.width() / 3, face.height() / 3, -face.width() / 3, -face.height() / 3);
        QCOMPARE(vision->readIndex(face, middle).code, QString());
    }
};

QTEST_GUILESS_MAIN(TestCardReader)
#include "tst_cardreader.moc"

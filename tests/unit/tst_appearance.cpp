#include "appearance/background.h"
#include "appearance/phaseout.h"

#include <QtTest>

class TestAppearance : public QObject {
    Q_OBJECT

private slots:
    void shrinkOfA400PixelWindow()
    {
        const QList<ShrinkStep> steps = ShrinkSteps(133, 400);
        QCOMPARE(steps.size(), 21);
        QCOMPARE(steps.first(), (ShrinkStep{0, 0, 133, 400}));
        QCOMPARE(steps[1], (ShrinkStep{10, 10, 123, 390}));
        QCOMPARE(steps.last(), (ShrinkStep{200, 200, -67, 200})); // empty, and right long past left
    }

    void shrinkStepCountFollowsTheHeight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        QTest::newRow("square") << 100 << 100 << 6;
        QTest::newRow("wide") << 1920 << 45 << 3;
        QTest::newRow("narrow and tall") << 20 << 399 << 20;
        QTest::newRow("one pixel") << 10 << 1 << 1;
        QTest::newRow("no height") << 10 << 0 << 1;
    }
    void shrinkStepCountFollowsTheHeight()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, count);
        const QList<ShrinkStep> steps = ShrinkSteps(width, height);
        QCOMPARE(steps.size(), count);
        QCOMPARE(steps.size(), height / 20 + 1);
        QVERIFY(steps.last().bottom - steps.last().top >= 0);
    }

    void gradientStrokes()
    {
        const auto green = GradientStrokeColors(32768, 65280);
        QCOMPARE(green[0], qRgb(0, 128, 0));
        QCOMPARE(green[255], qRgb(0, 255, 0));
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(qRed(green[i]), 0);
            QCOMPARE(qBlue(green[i]), 0);
            QCOMPARE(qGreen(green[i]), int(std::lround(128 + i * 127 / 255.0)));
        }
        const auto redToBlue = GradientStrokeColors(255, 16711680);
        QCOMPARE(redToBlue[0], qRgb(255, 0, 0));
        QCOMPARE(redToBlue[128], qRgb(127, 0, 128));
        QCOMPARE(redToBlue[255], qRgb(0, 0, 255));
        const auto flat = GradientStrokeColors(0x123456, 0x123456);
        QVERIFY(std::all_of(flat.begin(), flat.end(), [&](QRgb c) { return c == flat[0]; }));
    }

    void packedColours()
    {
        QCOMPARE(PackedToRgb(32768), qRgb(0, 128, 0));
        QCOMPARE(PackedToRgb(0x0000FF), qRgb(255, 0, 0));
        QCOMPARE(RgbToPacked(qRgb(1, 2, 3)), 1 + 2 * 256 + 3 * 65536);
    }

    void tilesReachPastTheEdges()
    {
        QCOMPARE(TileGrid(QSize(133, 400), 100), QSize(3, 6));
        QCOMPARE(TileGrid(QSize(133, 400), 50), QSize(4, 10));
        QCOMPARE(TileGrid(QSize(200, 200), 100), QSize(4, 4));
        QCOMPARE(TileGrid(QSize(200, 200), 0), QSize());
    }

    void everyTextureIsThere()
    {
        for (int number = 101; number <= 150; ++number)
            QCOMPARE(TextureImage(number).width(), 100);
        QVERIFY(TextureImage(151).isNull());
    }
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"

/*
 * Checks that PlaceBeside returns the top-left point for a window of a given size next to a strip
 * rectangle, inside a given area. Each row pairs a strip, a window size and an area with the
 * expected point, and any window that fits the area must also land wholly within it.
 */
#include "model/layout/placement.h"

#include <QtTest>

// Secondary windows open beside the strip, wholly on its screen.
class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void besideTheStrip_data()
    {
        QTest::addColumn<QRect>("strip");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1280, 1000);
        const QSize dialog(400, 300);
        QTest::newRow("docked right: to its left, centred down it")
            << QRect(1147, 0, 133, 1000) << dialog << screen << QPoint(747, 350);
        QTest::newRow("docked left: to its right") << QRect(0, 0, 133, 1000) << dialog << screen << QPoint(133, 350);
        QTest::newRow("docked at the top: below it, centred across")
            << QRect(0, 0, 1280, 200) << dialog << screen << QPoint(440, 200);
        QTest::newRow("docked at the bottom: above it")
            << QRect(0, 800, 1280, 200) << dialog << screen << QPoint(440, 500);
        QTest::newRow("free strip: the side with more room, kept on screen")
            << QRect(100, -50, 133, 400) << dialog << screen << QPoint(233, 0);
        // The left side leaves 50 pixels and the right 130, neither enough for 400; at x 880,
        // against the screen's right edge, the window overlaps the strip by 270, while at x 0 it
        // would overlap by 350.
        QTest::newRow("no room beside it: covers the least")
            << QRect(50, 0, 1100, 1000) << dialog << screen << QPoint(880, 350);
        QTest::newRow("larger than the screen: its corner on screen")
            << QRect(1147, 0, 133, 1000) << QSize(1400, 1100) << screen << QPoint(0, 0);
        QTest::newRow("second screen to the right")
            << QRect(1280, 0, 133, 768) << dialog << QRect(1280, 0, 1024, 768) << QPoint(1413, 234);
        QTest::newRow("work area below a top panel")
            << QRect(0, 30, 1280, 150) << dialog << QRect(0, 30, 1280, 970) << QPoint(440, 180);
    }

    void besideTheStrip()
    {
        QFETCH(QRect, strip);
        QFETCH(QSize, window);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        const QPoint place = PlaceBeside(strip, window, area);
        QCOMPARE(place, expected);
        // A window bigger than the area cannot be contained, so only the rows where it fits check
        // containment.
        if (window.width() <= area.width() && window.height() <= area.height())
            QVERIFY(area.contains(QRect(place, window)));
    }
};

QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"

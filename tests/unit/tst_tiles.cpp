#include "platform/desktop/screens.h"
#include "ui/pictures/background.h"
#include "ui/common/retainedcanvas.h"
#include "model/settings/settingstable.h"

#include <QPaintEvent>
#include <QtTest>

// Runs on a 192-DPI portrait screen: 7.5 twips per pixel, which the tile width
// rounds to 8, so a tile is 16/15 as wide as it is high.

namespace {

class Canvas : public QWidget, public RetainedCanvas {
protected:
    void paintEvent(QPaintEvent *event) override { paintCanvas(this, event); }
};

} // namespace

class TestTiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(TwipsPerPixelY(), 7.5); }

    void tilesCoverAWindowOfTallTiles_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("tileHeight"); // pixels
        // Rows counted by the tile's width would stop 50 and 30 pixels short.
        QTest::newRow("tall strip") << QSize(120, 1800) << 50 << 50;
        QTest::newRow("tall and wide") << QSize(600, 1900) << 55 << 55;
        QTest::newRow("a tile larger than the window") << QSize(90, 95) << 100 << 100;
    }
    void tilesCoverAWindowOfTallTiles()
    {
        QFETCH(QSize, window);
        QFETCH(int, scale);
        QFETCH(int, tileHeight);
        SetSetting(&SettingValues::backgroundStyle, 2);
        SetSetting(&SettingValues::BackImage, 102);
        SetSetting(&SettingValues::BackImageScale, scale);
        Canvas canvas;
        canvas.resize(window);
        const QColor untouched(1, 2, 3);
        canvas.setBackColor(&canvas, untouched);
        PaintBackground(&canvas);
        const QImage shown = canvas.image(&canvas).copy(QRect(QPoint(0, 0), window));

        int bareRows = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixelColor(x, y) == untouched) {
                    ++bareRows;
                    break;
                }
            }
        }
        QCOMPARE(bareRows, 0);
        // Rows repeat at the tile's height, down to the bottom edge.
        if (tileHeight < window.height()) {
            const int y = window.height() - 1;
            for (int x = 0; x < shown.width(); x += 7)
                QCOMPARE(shown.pixel(x, y), shown.pixel(x, y % tileHeight));
        }
    }
};

QTEST_MAIN(TestTiles)
#include "tst_tiles.moc"

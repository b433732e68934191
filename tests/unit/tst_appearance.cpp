/*
 * Checks how windows look: which background style a stored number chooses and what each style
 * paints, the ellipse-shaped shrink on close and its list of steps, gradient stroke colours,
 * packed colour conversion, texture tiling, and which textures are bundled. Painting tests write
 * their settings through SetSetting, paint onto a Canvas, and read pixels back from the image the
 * canvas keeps. MaskRecorder watches a real window's mask while it closes. For the whole run, a
 * message handler drops the offscreen platform's repeated notes that it cannot shape windows.
 */
#include "model/cards/cardmodel.h"
#include "model/settings/settingstable.h"
#include "ui/pictures/background.h"
#include "ui/pictures/picturesets.h"
#include "ui/common/retainedcanvas.h"
#include "ui/common/shrinkingclose.h"

#include <QPaintEvent>
#include <QtTest>

namespace {

// A window that keeps what is drawn on it, as the program's windows do.
class Canvas : public QWidget, public RetainedCanvas {
protected:
    // Paint events go to paintCanvas, which draws what the retained canvas has kept for this
    // widget.
    void paintEvent(QPaintEvent *event) override { paintCanvas(this, event); }
};

// The masks a window passes through, each one once, in order.
class MaskRecorder : public QObject {
public:
    // The recorder keeps a plain pointer to the window, so it must not outlive it; each test
    // declares it after the window, so it is destroyed first.
    explicit MaskRecorder(QWidget *window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    // Consecutive duplicates and the empty region are left out, so each entry is one distinct
    // step. A mask that comes back after a different one is recorded again.
    QList<QRegion> masks;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The mask is sampled at each update request and paint, the points where a changed mask
        // reaches the screen.
        if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) {
            const QRegion mask = m_window->mask();
            if (!mask.isEmpty() && (masks.isEmpty() || masks.last() != mask))
                masks.append(mask);
        }
        // Returning false lets every event go on to the window; the recorder only observes.
        return false;
    }

private:
    QWidget *m_window;
};

// The offscreen platform cannot shape windows and says so at every step.
QtMessageHandler PreviousHandler = nullptr;
// Only messages that begin with the platform's "not supported" wording are dropped; all others go
// to the handler that was installed before.
void QuietPlatformHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        PreviousHandler(type, context, message);
}

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT

private slots:
    // The previous handler comes back from the install call, so it is set before any message can
    // reach QuietPlatformHandler.
    void initTestCase() { PreviousHandler = qInstallMessageHandler(QuietPlatformHandler); }
    void cleanupTestCase() { qInstallMessageHandler(PreviousHandler); }

    // The stored numbers name the styles, each painting its own way; another number paints nothing.
    void storedNumbersNameTheStyles_data()
    {
        QTest::addColumn<int>("number");
        // Packed colours keep red in the low byte, so 0x0000ff is red and 0xff0000 is blue, as
        // packedColours checks.
        QTest::addColumn<int>("style"); // -1: none
        QTest::newRow("solid") << 0 << int(BackgroundStyle::Solid);
        QTest::newRow("gradient") << 1 << int(BackgroundStyle::Gradient);
        QTest::newRow("texture") << 2 << int(BackgroundStyle::Texture);
        // Numbers past the last style, and negative ones, name no style; the canvas is then left
        // as it was.
        QTest::newRow("3") << 3 << -1;
        QTest::newRow("-1") << -1 << -1;
    }

    void storedNumbersNameTheStyles()
    {
        QFETCH(int, number);
        QFETCH(int, style);
        const std::optional<BackgroundStyle> named = BackgroundStyleFromNumber(number);
        QCOMPARE(named ? int(*named) : -1, style);

        SetSetting(&SettingValues::backgroundStyle, number);
        SetSetting(&SettingValues::SolidBackColor, 0x0000ff); // red
        SetSetting(&SettingValues::GradientStart, 0xff0000);  // blue
        SetSetting(&SettingValues::GradientEnd, 0x00ff00);    // green
        SetSetting(&SettingValues::BackImage, 102);
        SetSetting(&SettingValues::BackImageScale, 100);
        Canvas canvas;
        canvas.resize(300, 100);
        // The canvas starts in a colour no style paints here, so a pixel still in this colour was
        // never painted.
        const QColor untouched(1, 2, 3);
        canvas.setBackColor(&canvas, untouched);
        PaintBackground(&canvas);
        const QImage shown = canvas.image(&canvas);
        // Both samples come from the middle row, at the far left and the far right edges.
        const QColor left = shown.pixelColor(0, 50);
        const QColor right = shown.pixelColor(299, 50);
        switch (style) {
        case int(BackgroundStyle::Solid):
            QCOMPARE(left, QColor(Qt::red));
            QCOMPARE(right, QColor(Qt::red));
            break;
        // The gradient runs from GradientStart on the left to GradientEnd on the right, so the
        // left edge is blue and the right edge green.
        case int(BackgroundStyle::Gradient): // the strokes blend a little at the edges
            QVERIFY2(left.blue() > 240 && left.green() < 16, qPrintable(left.name()));
            QVERIFY2(right.green() > 240 && right.blue() < 16, qPrintable(right.name()));
            break;
        case int(BackgroundStyle::Texture):
            // A texture has no single expected colour. The test only checks that the left edge was
            // painted, and not in the solid or gradient colours.
            QVERIFY(left != untouched && left != QColor(Qt::red) && left != QColor(Qt::blue));
            break;
        default:
            QCOMPARE(left, untouched);
            QCOMPARE(right, untouched);
        }
    }

    void shrinkOfA400PixelWindow()
    {
        // Fields are left, top, right, bottom, and each step moves all four 10 pixels inward. The
        // count is height / 20 + 1 = 400 / 20 + 1 = 21.
        const QList<ShrinkStep> steps = ShrinkSteps(133, 400);
        QCOMPARE(steps.size(), 21);
        QCOMPARE(steps.first(), (ShrinkStep{0, 0, 133, 400}));
        QCOMPARE(steps[1], (ShrinkStep{10, 10, 123, 390}));
        // The count depends on the height alone, so on a window taller than it is wide the sides
        // cross: at step 20, left is 10 × 20 = 200 and right is 133 − 200 = −67.
        QCOMPARE(steps.last(), (ShrinkStep{200, 200, -67, 200})); // empty, and right long past left
    }

    void shrinkStepCountFollowsTheHeight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        // Counts follow height / 20 + 1: 100 gives 6, 45 gives 3, 399 gives 20, and both 1 and 0
        // give the one starting step.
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
        // The top never passes the bottom. For height 45 the last step has top 20 and bottom 25.
        QVERIFY(steps.last().bottom - steps.last().top >= 0);
    }

    // The window goes through ever smaller ellipses inscribed in it, each
    // step 10 pixels in from every side, and pending events (a timer due every
    // 10 ms here) get their turn between the steps.
    void aClosingWindowShrinksAwayAsAnEllipse()
    {
        SetSetting(&SettingValues::ShrinkWindow, 1);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Recording starts after the window is exposed, so the first mask recorded is the first
        // step of the shrink.
        MaskRecorder recorder(&window);
        int ticks = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start();
        ShrinkAndClose(&window);
        // QTRY_VERIFY keeps running the event loop until the window is hidden or its default
        // timeout runs out.
        QTRY_VERIFY(window.isHidden());
        ticker.stop();

        QVERIFY(recorder.masks.size() >= 10);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(recorder.masks[i], QRegion(QRect(10 * i, 10 * i, 400 - 20 * i, 200 - 20 * i), QRegion::Ellipse));
        QVERIFY(!recorder.masks[0].contains(QPoint(2, 2))); // the corners go first
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    }

    // With the setting off, the window is hidden before ShrinkAndClose returns, and no mask is
    // ever set.
    void withoutTheShrinkAWindowVanishesAtOnce()
    {
        SetSetting(&SettingValues::ShrinkWindow, 0);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MaskRecorder recorder(&window);
        ShrinkAndClose(&window);
        QVERIFY(window.isHidden());
        QVERIFY(recorder.masks.isEmpty());
        QVERIFY(window.mask().isEmpty());
    }

    void gradientStrokes()
    {
        // 32768 is 0x008000 (green 128) and 65280 is 0x00ff00 (green 255). Stroke i blends the two
        // linearly over 256 strokes, so stroke 128 has green round(128 + 63.75) = 192.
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
        // Red falls as blue rises: at stroke 128, red is 255 − 128 = 127 and blue is 128.
        QCOMPARE(redToBlue[128], qRgb(127, 0, 128));
        QCOMPARE(redToBlue[255], qRgb(0, 0, 255));
        const auto flat = GradientStrokeColors(0x123456, 0x123456);
        QVERIFY(std::all_of(flat.begin(), flat.end(), [&](QRgb c) { return c == flat[0]; }));
    }

    void packedColours()
    {
        QCOMPARE(PackedToRgb(32768), qRgb(0, 128, 0));
        QCOMPARE(PackedToRgb(0x0000FF), qRgb(255, 0, 0));
        // Red takes the low byte, green the middle and blue the high: 1 + 512 + 196608.
        QCOMPARE(RgbToPacked(qRgb(1, 2, 3)), 1 + 2 * 256 + 3 * 65536);
    }

    // Tiles start at the window's top left and cover it to its right and
    // bottom edges, whatever its size and the tile size.
    void tilesReachPastTheEdges_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("scale");
        QTest::newRow("one and a third tiles across") << QSize(133, 400) << 100;
        QTest::newRow("tiles in halves") << QSize(133, 400) << 50;
        QTest::newRow("wide and low") << QSize(250, 130) << 60;
        QTest::newRow("whole tiles") << QSize(200, 200) << 100;
    }
    void tilesReachPastTheEdges()
    {
        QFETCH(QSize, window);
        QFETCH(int, scale);
        // These grid checks do not use the row's values. A tile size of zero gives an empty grid
        // rather than a division by zero.
        QCOMPARE(TileGrid(QSize(133, 400), QSize(100, 100)), QSize(3, 6));
        QCOMPARE(TileGrid(QSize(133, 400), QSize(100, 50)), QSize(3, 10));
        QCOMPARE(TileGrid(QSize(200, 200), QSize(0, 0)), QSize());

        SetSetting(&SettingValues::backgroundStyle, 2);
        SetSetting(&SettingValues::BackImage, 102);
        SetSetting(&SettingValues::BackImageScale, scale);
        Canvas canvas;
        canvas.resize(window);
        const QColor untouched(1, 2, 3);
        canvas.setBackColor(&canvas, untouched);
        PaintBackground(&canvas);
        // Only the window's own rect is checked for pixels still in the untouched colour.
        const QImage shown = canvas.image(&canvas).copy(QRect(QPoint(0, 0), window));
        int bare = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                bare += shown.pixelColor(x, y) == untouched;
        QCOMPARE(bare, 0);
        if (scale == 100) {
            const QImage texture = QImage(QStringLiteral(":/textures/102.png")).convertToFormat(QImage::Format_RGB32);
            const int right = window.width() - 1;
            const int bottom = window.height() - 1;
            // At scale 100 a tile is 100 pixels and is drawn upside down: window pixel (x, y)
            // shows texture pixel (x % 100, 99 − y % 100). For 133 × 400, the bottom-right pixel
            // (132, 399) shows texture pixel (32, 0).
            QCOMPARE(shown.pixel(right, bottom), texture.pixel(right % 100, 99 - bottom % 100));
            QCOMPARE(shown.pixel(right, 0), texture.pixel(right % 100, 99));
            QCOMPARE(shown.pixel(0, bottom), texture.pixel(0, 99 - bottom % 100));
        }
    }

    void everyTextureIsThere()
    {
        // Textures are numbered 101 to 150, each 100 pixels wide; 151 has no image.
        for (int number = 101; number <= 150; ++number)
            QCOMPARE(TextureImage(number).width(), 100);
        QVERIFY(TextureImage(151).isNull());
    }
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"

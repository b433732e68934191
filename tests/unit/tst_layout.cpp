#include "model/cardlayout.h"

#include <QSet>
#include <QtTest>

namespace {

QPoint Origin(const LayoutMetrics &m, int layout, PictureGroup group, int index)
{
    return CellRect(m, *PictureCell(layout, group, index)).topLeft();
}

// A window that takes what it is given, or less when it has a minimum size.
class FakeWindow : public WindowGeometry {
public:
    QRect r;
    QSize minimum;
    QStringList log;
    int Left() const override { return r.x(); }
    int Top() const override { return r.y(); }
    int Width() const override { return r.width(); }
    int Height() const override { return r.height(); }
    void SetLeft(int v) override
    {
        r.moveLeft(v);
        log << QStringLiteral("Left");
    }
    void SetTop(int v) override
    {
        r.moveTop(v);
        log << QStringLiteral("Top");
    }
    void SetWidth(int v) override
    {
        r.setWidth(std::max(v, minimum.width()));
        log << QStringLiteral("Width");
    }
    void SetHeight(int v) override
    {
        r.setHeight(std::max(v, minimum.height()));
        log << QStringLiteral("Height");
    }
};

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void verticalWorkedExample()
    {
        LayoutMetrics m;
        SetGridSize(m, 0);
        ComputeCellMetrics(m, 2400, 9000);
        QCOMPARE(m.CellWidth, 600);
        QCOMPARE(m.CellHeight, 600);
        QCOMPARE(m.GapX, 60);
        QCOMPARE(m.CardWidth, 540);
        QCOMPARE(Origin(m, 0, PictureGroup::Spades, 0), QPoint(60, 60));
        QCOMPARE(Origin(m, 0, PictureGroup::Hearts, 0), QPoint(1860, 60));
        QCOMPARE(Origin(m, 0, PictureGroup::Spades, 12), QPoint(60, 7260));
        QCOMPARE(Origin(m, 0, PictureGroup::Jokers, 0), QPoint(660, 7860));
        const QRect menu = CellRect(m, *PictureCell(0, PictureGroup::MenuPictures, 1));
        QCOMPARE(menu.topLeft(), QPoint(1260, 8460));
        QCOMPARE(menu.y() + menu.height(), 9000);
    }

    void narrowVerticalWorkedExample()
    {
        LayoutMetrics m;
        SetGridSize(m, 1);
        ComputeCellMetrics(m, 1800, 8400);
        QCOMPARE(QSize(m.CellWidth, m.CellHeight), QSize(900, 300));
        QCOMPARE(QSize(m.GapX, m.GapY), QSize(90, 30));
        QCOMPARE(QSize(m.CardWidth, m.CardHeight), QSize(810, 270));
        QCOMPARE(Origin(m, 1, PictureGroup::Spades, 12), QPoint(90, 3630));
        QCOMPARE(Origin(m, 1, PictureGroup::Diamonds, 0), QPoint(90, 3930));
        QCOMPARE(Origin(m, 1, PictureGroup::MenuPictures, 1), QPoint(990, 8130));
    }

    void degenerateClientAreas()
    {
        LayoutMetrics m;
        SetGridSize(m, 0);
        ComputeCellMetrics(m, 0, 0);
        QCOMPARE(CellRect(m, *PictureCell(0, PictureGroup::Hearts, 12)), QRect(0, 0, 0, 0));
        ComputeCellMetrics(m, 3, 9000); // narrower than the grid's columns
        QCOMPARE(m.CellWidth, 0);
        QCOMPARE(m.CardWidth, 0);
        QCOMPARE(m.CardHeight, 540);
        // Halves of a twip round to even before the division.
        ComputeCellMetrics(m, 2400.5, 9000.5);
        QCOMPARE(m.CellWidth, 600);
    }

    void anInvalidLayoutChangesNothing()
    {
        LayoutMetrics m;
        SetGridSize(m, 2);
        SetGridSize(m, 4);
        SetGridSize(m, -1);
        QCOMPARE(QSize(m.GridColumns, m.GridRows), QSize(15, 4));
        QVERIFY(!PictureCell(4, PictureGroup::Spades, 0));
        LayoutMetrics none;
        ComputeCellMetrics(none, 2400, 9000); // no grid yet: no division by zero
        QCOMPARE(none.CellWidth, 0);
    }

    void metricsMatchIntegerTenths()
    {
        for (int cell = 0; cell < 3000; ++cell) {
            LayoutMetrics m;
            SetGridSize(m, 0);
            ComputeCellMetrics(m, cell * 4, cell * 15);
            QCOMPARE(m.GapX, int(std::floor(cell * 0.1)));
            QCOMPARE(m.CardWidth, int(std::floor(cell * 0.9)));
        }
    }

    void everyLayoutFillsItsGridOnce_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QSize>("grid");
        QTest::addColumn<int>("emptyCells");
        QTest::newRow("vertical") << 0 << QSize(4, 15) << 4;
        QTest::newRow("narrow vertical") << 1 << QSize(2, 28) << 0;
        QTest::newRow("horizontal") << 2 << QSize(15, 4) << 4;
        QTest::newRow("narrow horizontal") << 3 << QSize(28, 2) << 0;
    }
    void everyLayoutFillsItsGridOnce()
    {
        QFETCH(int, layout);
        QFETCH(QSize, grid);
        QFETCH(int, emptyCells);
        LayoutMetrics m;
        SetGridSize(m, layout);
        QCOMPARE(QSize(m.GridColumns, m.GridRows), grid);
        QSet<QPair<int, int>> cells;
        const auto add = [&](PictureGroup group, int count) {
            for (int i = 0; i < count; ++i) {
                const QPoint c = *PictureCell(layout, group, i);
                QVERIFY(c.x() >= 0 && c.x() < grid.width() && c.y() >= 0 && c.y() < grid.height());
                cells.insert({c.x(), c.y()});
            }
        };
        for (PictureGroup g : {PictureGroup::Spades, PictureGroup::Hearts, PictureGroup::Diamonds, PictureGroup::Clubs})
            add(g, 13);
        add(PictureGroup::Jokers, 2);
        add(PictureGroup::MenuPictures, 2);
        QCOMPARE(cells.size(), 56);
        QCOMPARE(grid.width() * grid.height() - 56, emptyCells);
    }

    void placementTableSpotChecks()
    {
        QCOMPARE(*PictureCell(1, PictureGroup::Hearts, 5), QPoint(1, 5));
        QCOMPARE(*PictureCell(1, PictureGroup::Clubs, 0), QPoint(1, 13));
        QCOMPARE(*PictureCell(1, PictureGroup::Jokers, 1), QPoint(1, 26));
        QCOMPARE(*PictureCell(2, PictureGroup::Hearts, 7), QPoint(7, 3));
        QCOMPARE(*PictureCell(2, PictureGroup::MenuPictures, 0), QPoint(14, 1));
        QCOMPARE(*PictureCell(3, PictureGroup::Diamonds, 2), QPoint(15, 0));
        QCOMPARE(*PictureCell(3, PictureGroup::Jokers, 0), QPoint(26, 0));
        QCOMPARE(*PictureCell(3, PictureGroup::MenuPictures, 1), QPoint(27, 1));
    }

    void docking_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 19200, 13950);
        QTest::newRow("vertical") << 0 << screen << QRect(15480, 0, 3720, 13950);
        QTest::newRow("narrow vertical") << 1 << screen << QRect(19200 - 1494, 0, 1494, 13950);
        QTest::newRow("horizontal") << 2 << screen << QRect(0, 0, 19200, 5120);
        QTest::newRow("narrow horizontal") << 3 << screen << QRect(0, 0, 19200, 1714);
        // The vertical strip's left ignores the work area's own left offset.
        QTest::newRow("panel on the left")
            << 0 << QRect(600, 300, 18600, 13650) << QRect(18600 - 3640, 300, 3640, 13650);
        QTest::newRow("panel on top") << 2 << QRect(0, 450, 19200, 13500) << QRect(0, 450, 19200, 5120);
    }
    void docking()
    {
        QFETCH(int, layout);
        QFETCH(QRect, workArea);
        QFETCH(QRect, expected);
        FakeWindow window;
        window.r = QRect(100, 100, 2000, 6000);
        DockWindow(window, layout, workArea);
        QCOMPARE(window.r, expected);
    }

    void dockingReadsBackWhatTheWindowTook()
    {
        FakeWindow window;
        window.minimum = QSize(0, 7000);
        window.r = QRect(0, 0, 100, 100);
        DockWindow(window, 2, QRect(0, 0, 15000, 10000));
        QCOMPARE(window.r.height(), 7000);
        QCOMPARE(window.log, (QStringList{"Width", "Height", "Top", "Left"}));

        window.minimum = QSize(5000, 0);
        DockWindow(window, 0, QRect(0, 0, 15000, 10000));
        QCOMPARE(window.r, QRect(10000, 0, 5000, 10000)); // left from the width it really got

        const QRect before = window.r;
        DockWindow(window, 9, QRect(0, 0, 15000, 10000));
        QCOMPARE(window.r, before);
    }
};

QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"

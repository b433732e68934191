/*
 * Checks the card strip's geometry: how each layout and deck size sets the grid, how a client area
 * in twips divides into cells, gaps and card faces, where each picture and count sits, how faces
 * fit their slots, and how DockWindow sizes and places a window in a work area. Cell lookups
 * return optionals, empty for a card the deck lacks. FakeWindow stands in for a real window
 * through WindowGeometry: it clamps to a minimum size and logs each setter, so the tests can check
 * that DockWindow reads back the size the window actually took.
 */
#include "model/layout/cardlayout.h"

#include <QSet>
#include <QtTest>

// Lets CardLayout be a column type in the data-driven tests.
Q_DECLARE_METATYPE(CardLayout)

namespace {

// The layouts by their stored numbers, as the tables below name them.
CardLayout Layout(int number)
{
    // value() throws for a number that names no layout; only 0 to 3 are passed here.
    return CardLayoutFromNumber(number).value();
}

QPoint Origin(const LayoutMetrics &m, int layout, PictureGroup group, int index)
{
    // Top-left corner in twips of a picture's card rectangle, from its grid cell and the metrics.
    return CellRect(m, *PictureCell(Layout(layout), group, index)).topLeft();
}

// A window that takes what it is given, or less when it has a minimum size.
class FakeWindow : public WindowGeometry {
public:
    // Current rectangle; the setters change it and the getters read it back.
    QRect r;
    // A width or height below these is raised to them, as for a window with a minimum size.
    QSize minimum;
    // Setter names in the order DockWindow called them.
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
        // The vertical layout is a 4 by 15 grid: 2400 / 4 = 600 and 9000 / 15 = 600, the gap is a
        // tenth of the cell, 60, and the card the other 540.
        SetGridSize(m, Layout(0));
        ComputeCellMetrics(m, 2400, 9000);
        QCOMPARE(m.CellWidth, 600);
        QCOMPARE(m.CellHeight, 600);
        QCOMPARE(m.GapX, 60);
        QCOMPARE(m.CardWidth, 540);
        // A card starts one gap into its cell: hearts in column 3 give 3 * 600 + 60 = 1860, spades
        // rank 12 in row 12 give 12 * 600 + 60 = 7260, and the first joker sits in column 1 of row
        // 13.
        QCOMPARE(Origin(m, 0, PictureGroup::Spades, 0), QPoint(60, 60));
        QCOMPARE(Origin(m, 0, PictureGroup::Hearts, 0), QPoint(1860, 60));
        QCOMPARE(Origin(m, 0, PictureGroup::Spades, 12), QPoint(60, 7260));
        QCOMPARE(Origin(m, 0, PictureGroup::Jokers, 0), QPoint(660, 7860));
        const QRect menu = CellRect(m, *PictureCell(Layout(0), PictureGroup::MenuPictures, 1));
        // The second menu picture is in column 2 of the last row, 14; its card, 60 down and 540
        // high, ends exactly at the client area's bottom.
        QCOMPARE(menu.topLeft(), QPoint(1260, 8460));
        QCOMPARE(menu.y() + menu.height(), 9000);
    }

    void narrowVerticalWorkedExample()
    {
        LayoutMetrics m;
        // Narrow vertical is 2 by 28: cells 1800 / 2 = 900 wide and 8400 / 28 = 300 high, each gap
        // a tenth and each card nine tenths of its side.
        SetGridSize(m, Layout(1));
        ComputeCellMetrics(m, 1800, 8400);
        QCOMPARE(QSize(m.CellWidth, m.CellHeight), QSize(900, 300));
        QCOMPARE(QSize(m.GapX, m.GapY), QSize(90, 30));
        QCOMPARE(QSize(m.CardWidth, m.CardHeight), QSize(810, 270));
        // Spades rank 12 is in row 12, 12 * 300 + 30 = 3630, diamonds begin the next row, and the
        // second menu picture is in column 1 of row 27, 27 * 300 + 30 = 8130.
        QCOMPARE(Origin(m, 1, PictureGroup::Spades, 12), QPoint(90, 3630));
        QCOMPARE(Origin(m, 1, PictureGroup::Diamonds, 0), QPoint(90, 3930));
        QCOMPARE(Origin(m, 1, PictureGroup::MenuPictures, 1), QPoint(990, 8130));
    }

    void degenerateClientAreas()
    {
        LayoutMetrics m;
        SetGridSize(m, Layout(0));
        ComputeCellMetrics(m, 0, 0);
        // With no area every cell, and so every card rectangle, collapses to zero at the origin.
        QCOMPARE(CellRect(m, *PictureCell(Layout(0), PictureGroup::Hearts, 12)), QRect(0, 0, 0, 0));
        // 3 twips over four columns truncates to 0, while the height still gives 600-twip cells
        // and 540-twip cards.
        ComputeCellMetrics(m, 3, 9000); // narrower than the grid's columns
        QCOMPARE(m.CellWidth, 0);
        QCOMPARE(m.CardWidth, 0);
        QCOMPARE(m.CardHeight, 540);
        // Halves of a twip round to even before the division.
        ComputeCellMetrics(m, 2400.5, 9000.5);
        // 2400.5 rounds to 2400 and 9000.5 to 9000, so the cell stays 600.
        QCOMPARE(m.CellWidth, 600);
    }

    // The stored numbers name the layouts; another number names none.
    void storedNumbersNameTheLayouts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("known");
        QTest::addColumn<CardLayout>("layout");
        QTest::newRow("0") << 0 << true << CardLayout::Vertical;
        QTest::newRow("1") << 1 << true << CardLayout::NarrowVertical;
        QTest::newRow("2") << 2 << true << CardLayout::Horizontal;
        QTest::newRow("3") << 3 << true << CardLayout::NarrowHorizontal;
        // For unknown numbers the layout column is not used; only the empty optional is checked.
        QTest::newRow("-1") << -1 << false << CardLayout::Vertical;
        QTest::newRow("4") << 4 << false << CardLayout::Vertical;
    }

    void storedNumbersNameTheLayouts()
    {
        QFETCH(int, number);
        QFETCH(bool, known);
        QFETCH(CardLayout, layout);
        const std::optional<CardLayout> named = CardLayoutFromNumber(number);
        QCOMPARE(named.has_value(), known);
        if (known) {
            QVERIFY(*named == layout);
            // NumberOf must give back the same number for every known layout.
            QCOMPARE(NumberOf(layout), number);
        }
    }

    void noGridNoDivision()
    {
        LayoutMetrics none;
        // Default metrics have no grid rows or columns, so the computation must leave zero cells
        // instead of dividing.
        ComputeCellMetrics(none, 2400, 9000); // no grid yet: no division by zero
        QCOMPARE(none.CellWidth, 0);
    }

    void metricsMatchIntegerTenths()
    {
        for (int cell = 0; cell < 3000; ++cell) {
            LayoutMetrics m;
            SetGridSize(m, Layout(0));
            // A width of cell * 4 over four columns makes the cell exactly cell twips; gap and
            // card are floors of a tenth and nine tenths, so 15 gives a gap of 1 and a card of 13.
            ComputeCellMetrics(m, cell * 4, cell * 15);
            QCOMPARE(m.GapX, int(std::floor(cell * 0.1)));
            QCOMPARE(m.CardWidth, int(std::floor(cell * 0.9)));
        }
    }

    void everyLayoutFillsItsGridOnce_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<QSize>("grid");
        QTest::addColumn<int>("emptyCells");
        // 56 pictures: 52 suit cards, 2 jokers and 2 menu pictures; counts add 5 more, one per
        // suit and one for the jokers, 61. Vertical has 4 * 15 = 60 cells, 4 empty, or with counts
        // 4 * 16 = 64, 3 empty.
        QTest::newRow("vertical") << 0 << false << QSize(4, 15) << 4;
        QTest::newRow("narrow vertical") << 1 << false << QSize(2, 28) << 0;
        QTest::newRow("horizontal") << 2 << false << QSize(15, 4) << 4;
        QTest::newRow("narrow horizontal") << 3 << false << QSize(28, 2) << 0;
        // The counts of cards left take free cells and a band at the strip's end.
        QTest::newRow("vertical, counts") << 0 << true << QSize(4, 16) << 3;
        QTest::newRow("narrow vertical, counts") << 1 << true << QSize(2, 31) << 1;
        QTest::newRow("horizontal, counts") << 2 << true << QSize(16, 4) << 3;
        QTest::newRow("narrow horizontal, counts") << 3 << true << QSize(31, 2) << 1;
    }
    void everyLayoutFillsItsGridOnce()
    {
        QFETCH(int, layout);
        QFETCH(bool, counts);
        QFETCH(QSize, grid);
        QFETCH(int, emptyCells);
        LayoutMetrics m;
        SetGridSize(m, Layout(layout), counts);
        QCOMPARE(QSize(m.GridColumns, m.GridRows), grid);
        QSet<QPair<int, int>> cells;
        // Each cell must lie inside the grid; the set keeps distinct cells, so its size equals the
        // pictures placed only when no two share a cell.
        const auto place = [&](QPoint c) {
            QVERIFY(c.x() >= 0 && c.x() < grid.width() && c.y() >= 0 && c.y() < grid.height());
            cells.insert({c.x(), c.y()});
        };
        const auto add = [&](PictureGroup group, int count) {
            for (int i = 0; i < count; ++i)
                place(*PictureCell(Layout(layout), group, i));
            // Menu pictures have no count cell; every other group gets one when counts are on.
            if (counts && group != PictureGroup::MenuPictures)
                place(*CountCell(Layout(layout), group));
        };
        for (PictureGroup g : {PictureGroup::Spades, PictureGroup::Hearts, PictureGroup::Diamonds, PictureGroup::Clubs})
            add(g, 13);
        add(PictureGroup::Jokers, 2);
        add(PictureGroup::MenuPictures, 2);
        const int used = counts ? 61 : 56;
        QCOMPARE(cells.size(), used);
        QCOMPARE(grid.width() * grid.height() - used, emptyCells);
    }

    // Every deck closes up in every layout: each card it holds has a cell of its
    // own, a card it lacks has none, and no cell is left empty but the designed ones.
    void everyDeckClosesUp_data()
    {
        QTest::addColumn<int>("deck");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<QSize>("grid");
        QTest::addColumn<int>("emptyCells");
        struct Row {
            int deck, layout;
            bool counts;
            QSize grid;
            int empty;
        };
        // Take 32 cards in the vertical layout: 32 cards and 2 menu pictures make 34 in 4 * 9 =
        // 36, 2 empty; with counts, four suit counts and no joker count make 38 in 4 * 10 = 40.
        const Row rows[] = {
            {54, 0, false, {4, 15}, 4}, {54, 1, true, {2, 31}, 1},  {52, 0, false, {4, 14}, 2},
            {52, 0, true, {4, 15}, 2},  {52, 1, false, {2, 27}, 0}, {52, 1, true, {2, 29}, 0},
            {32, 0, false, {4, 9}, 2},  {32, 0, true, {4, 10}, 2},  {32, 1, false, {2, 17}, 0},
            {32, 2, false, {9, 4}, 2},  {32, 3, true, {19, 2}, 0},  {24, 0, false, {4, 7}, 2},
            {24, 1, true, {2, 15}, 0},  {24, 2, true, {8, 4}, 2},   {24, 3, false, {13, 2}, 0},
        };
        for (const Row &r : rows)
            QTest::addRow("%d cards, layout %d%s", r.deck, r.layout, r.counts ? ", counts" : "")
                << r.deck << r.layout << r.counts << r.grid << r.empty;
    }
    void everyDeckClosesUp()
    {
        QFETCH(int, deck);
        QFETCH(int, layout);
        QFETCH(bool, counts);
        QFETCH(QSize, grid);
        QFETCH(int, emptyCells);
        const GridShape shape{Layout(layout), counts, deck};
        LayoutMetrics m;
        SetGridSize(m, shape);
        QCOMPARE(QSize(m.GridColumns, m.GridRows), grid);
        QSet<QPair<int, int>> cells;
        int used = 0;
        // An absent cell fails the check, and used counts every placement, so two pictures in one
        // cell leave the set smaller than used.
        const auto place = [&](std::optional<QPoint> c) {
            QVERIFY(c);
            QVERIFY(c->x() >= 0 && c->x() < grid.width() && c->y() >= 0 && c->y() < grid.height());
            cells.insert({c->x(), c->y()});
            ++used;
        };
        for (CardId card : AllCards()) {
            const std::optional<QPoint> cell = PictureCell(shape, PictureGroupOf(card.group), card.rank);
            // A card outside the deck must have no cell at all.
            if (InDeck(card, deck))
                place(cell);
            else
                QVERIFY(!cell);
        }
        for (int i = 0; i < 2; ++i)
            place(PictureCell(shape, PictureGroup::MenuPictures, i));
        for (CardGroup group : AllCardGroups) {
            const std::optional<QPoint> cell = CountCell(shape, PictureGroupOf(group));
            // The jokers' count is placed only when the deck has jokers; otherwise its cell goes
            // unchecked.
            if (counts && (group != CardGroup::Jokers || DeckHasJokers(deck)))
                place(cell);
        }
        QCOMPARE(cells.size(), used);
        QCOMPARE(grid.width() * grid.height() - used, emptyCells);

        // Docked, the strip is as thick as the full deck's strip and ends where its
        // last card ends; the cells it then fills are the full deck's, or larger.
        const QRect area(0, 0, 19200, 13950);
        // The frame is thicker on top than on the other three sides, in twips.
        const QMargins frame(60, 300, 60, 60);
        GridShape full = shape;
        full.deck = FullDeck;
        LayoutMetrics fullGrid;
        SetGridSize(fullGrid, full);
        FakeWindow fullWindow, window;
        // The full deck docked the same way gives the reference thickness and cell length.
        DockWindow(fullWindow, full, area, frame);
        DockWindow(window, shape, area, frame);
        const bool vertical = IsVertical(Layout(layout));
        const auto thickness = [vertical](QRect r) { return vertical ? r.width() : r.height(); };
        const auto length = [vertical](QRect r) { return vertical ? r.height() : r.width(); };
        QCOMPARE(thickness(window.r), thickness(fullWindow.r));
        QCOMPARE(length(fullWindow.r), vertical ? area.height() : area.width());
        const int frameAlong = vertical ? frame.top() + frame.bottom() : frame.left() + frame.right();
        const int frameAcross = vertical ? frame.left() + frame.right() : frame.top() + frame.bottom();
        const int fullLines = vertical ? fullGrid.GridRows : fullGrid.GridColumns;
        const int lines = vertical ? grid.height() : grid.width();
        // Integer cell length of the full deck's strip inside the frame: vertical layout 0 without
        // counts gives (13950 - 360) / 15 = 906, so the 9 rows of 32 cards make 9 * 906 + 360 =
        // 8514.
        const int fullCell = (length(fullWindow.r) - frameAlong) / fullLines;
        QCOMPARE(length(window.r), deck == FullDeck ? length(fullWindow.r) : lines * fullCell + frameAlong);
        // Client sizes are the window less the frame on both axes; the smaller deck's cells must
        // be at least the full deck's in both directions.
        const QSize client = window.r.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        ComputeCellMetrics(m, client.width(), client.height());
        LayoutMetrics f = fullGrid;
        const QSize fullClient = fullWindow.r.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        ComputeCellMetrics(f, fullClient.width(), fullClient.height());
        QVERIFY(m.CellWidth >= f.CellWidth && m.CellHeight >= f.CellHeight);
        // Some room must remain across the strip once the frame is taken away.
        QVERIFY(thickness(window.r) - frameAcross > 0);
    }

    // A face keeps its proportions in any slot: as large as fits, centred, and
    // never outside the slot.
    void facesKeepTheirProportions_data()
    {
        QTest::addColumn<QRect>("slot");
        QTest::addColumn<QRect>("face");
        // The default aspect is square: the largest square that fits, centred along the longer
        // side.
        QTest::newRow("square") << QRect(60, 60, 540, 540) << QRect(60, 60, 540, 540);
        // 300 wide by 100 high leaves 200 across, 100 on each side.
        QTest::newRow("wide") << QRect(10, 20, 300, 100) << QRect(110, 20, 100, 100);
        // A leftover of 301 - 100 = 201 puts the face 100 down, the odd twip falling after it.
        QTest::newRow("tall") << QRect(10, 20, 100, 301) << QRect(10, 120, 100, 100);
        // A leftover of 33 - 30 = 3 gives an offset of 1, the odd twip again falling after the
        // face.
        QTest::newRow("odd leftover") << QRect(0, 0, 33, 30) << QRect(1, 0, 30, 30);
        // A zero-width slot gives an empty face at the slot's corner.
        QTest::newRow("empty") << QRect(5, 5, 0, 40) << QRect(5, 5, 0, 0);
    }
    void facesKeepTheirProportions()
    {
        QFETCH(QRect, slot);
        QFETCH(QRect, face);
        QCOMPARE(FaceRect(slot), face);
        // Another aspect: as wide as the slot allows, twice as wide as high.
        const QRect wide = FaceRect(QRect(0, 0, 200, 200), 2.0);
        // Aspect 2.0 in a 200 square: 200 wide, 100 high, centred 50 down.
        QCOMPARE(wide, QRect(0, 50, 200, 100));
    }

    // A count stands at the end of its group's line: below (beside) the suit's
    // last card where the grid allows it.
    void countsStandAtTheEndOfTheirLines()
    {
        // Vertical with counts: the spade and heart counts sit in the added row 15 under their
        // columns 0 and 3, and the jokers' count takes the free cell (3, 13) in the jokers' row.
        QCOMPARE(*CountCell(Layout(0), PictureGroup::Spades), QPoint(0, 15));
        QCOMPARE(*CountCell(Layout(0), PictureGroup::Hearts), QPoint(3, 15));
        QCOMPARE(*CountCell(Layout(0), PictureGroup::Jokers), QPoint(3, 13));
        // The horizontal band is column 15, with the diamonds' count in row 1.
        QCOMPARE(*CountCell(Layout(2), PictureGroup::Diamonds), QPoint(15, 1));
        QCOMPARE(*CountCell(Layout(1), PictureGroup::Clubs), QPoint(1, 29));
        QCOMPARE(*CountCell(Layout(3), PictureGroup::Jokers), QPoint(30, 0));
        // Menu pictures have no count.
        QVERIFY(!CountCell(Layout(0), PictureGroup::MenuPictures));
    }

    void placementTableSpotChecks()
    {
        // Narrow vertical: hearts fill column 1 from row 0, clubs continue that column from row
        // 13, and the second joker is at row 26.
        QCOMPARE(*PictureCell(Layout(1), PictureGroup::Hearts, 5), QPoint(1, 5));
        QCOMPARE(*PictureCell(Layout(1), PictureGroup::Clubs, 0), QPoint(1, 13));
        QCOMPARE(*PictureCell(Layout(1), PictureGroup::Jokers, 1), QPoint(1, 26));
        // The horizontal layouts turn the grid: hearts lie in row 3, narrow-horizontal diamonds in
        // row 0 from column 13, and menu pictures in the last columns.
        QCOMPARE(*PictureCell(Layout(2), PictureGroup::Hearts, 7), QPoint(7, 3));
        QCOMPARE(*PictureCell(Layout(2), PictureGroup::MenuPictures, 0), QPoint(14, 1));
        QCOMPARE(*PictureCell(Layout(3), PictureGroup::Diamonds, 2), QPoint(15, 0));
        QCOMPARE(*PictureCell(Layout(3), PictureGroup::Jokers, 0), QPoint(26, 0));
        QCOMPARE(*PictureCell(Layout(3), PictureGroup::MenuPictures, 1), QPoint(27, 1));
    }

    void docking_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 19200, 13950);
        // Vertical takes the full height, cells 13950 / 15 = 930, width 4 * 930 = 3720, at 19200 -
        // 3720 = 15480; horizontal takes 19200 / 15 * 4 = 5120 at the top.
        QTest::newRow("vertical") << 0 << screen << false << QRect(15480, 0, 3720, 13950);
        QTest::newRow("narrow vertical") << 1 << screen << false << QRect(19200 - 1494, 0, 1494, 13950);
        QTest::newRow("horizontal") << 2 << screen << false << QRect(0, 0, 19200, 5120);
        QTest::newRow("narrow horizontal") << 3 << screen << false << QRect(0, 0, 19200, 1714);
        // The vertical strip stands at the work area's right edge, wherever the area starts.
        QTest::newRow("panel on the left")
            << 0 << QRect(600, 300, 18600, 13650) << false << QRect(19200 - 3640, 300, 3640, 13650);
        // As with a panel on the left, where 13650 / 15 * 4 = 3640 wide at x 15560 and y 300, the
        // strip goes to the right edge of its own work area, here the second screen's.
        QTest::newRow("second screen") << 1 << QRect(19200, 0, 19200, 13950) << false
                                       << QRect(2 * 19200 - 1494, 0, 1494, 13950);
        QTest::newRow("panel on top") << 2 << QRect(0, 450, 19200, 13500) << false << QRect(0, 450, 19200, 5120);
        // With the counts band the cells keep their shape: the strip is as much narrower.
        QTest::newRow("vertical, counts") << 0 << screen << true << QRect(19200 - 3487, 0, 3487, 13950);
        // The counts band adds a line and the cells keep their shape: vertical becomes 13950 / 16
        // * 4 = 3487.5, truncated to 3487.
        QTest::newRow("narrow vertical, counts") << 1 << screen << true << QRect(19200 - 1350, 0, 1350, 13950);
        QTest::newRow("horizontal, counts") << 2 << screen << true << QRect(0, 0, 19200, 4800);
        QTest::newRow("narrow horizontal, counts") << 3 << screen << true << QRect(0, 0, 19200, 1548);
    }
    void docking()
    {
        QFETCH(int, layout);
        QFETCH(QRect, workArea);
        QFETCH(bool, counts);
        QFETCH(QRect, expected);
        FakeWindow window;
        // The starting rectangle is arbitrary; the result depends only on the layout, the counts
        // and the work area.
        window.r = QRect(100, 100, 2000, 6000);
        DockWindow(window, Layout(layout), workArea, counts);
        QCOMPARE(window.r, expected);
    }

    void dockingReadsBackWhatTheWindowTook()
    {
        FakeWindow window;
        // A horizontal strip here would be 15000 / 15 * 4 = 4000 high; the minimum raises it to
        // 7000, and the strip keeps that height.
        window.minimum = QSize(0, 7000);
        window.r = QRect(0, 0, 100, 100);
        DockWindow(window, CardLayout::Horizontal, QRect(0, 0, 15000, 10000));
        QCOMPARE(window.r.height(), 7000);
        // Size is set before position: width, height, then top and left.
        QCOMPARE(window.log, (QStringList{"Width", "Height", "Top", "Left"}));

        window.minimum = QSize(5000, 0);
        // A vertical strip would be 10000 / 15 * 4 = 2666 wide but gets 5000, so it is placed at
        // 15000 - 5000 = 10000.
        DockWindow(window, CardLayout::Vertical, QRect(0, 0, 15000, 10000));
        QCOMPARE(window.r, QRect(10000, 0, 5000, 10000)); // left from the width it really got
    }
};

QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"

/*
 * Exercises the strip window through the application's start path, checking its layout, painting,
 * placement and saved settings. start() launches the application and waits until the main window
 * is exposed. Each test then changes settings with SetSetting and reads back widget geometry, card
 * states or a grabbed RGB32 image of the window. init resets everything to a first run before each
 * test, so settings made before start() take effect on that start. cleanup closes and deletes the
 * window, which is held in a QPointer so that a window destroyed while closing is not deleted
 * again.
 */
#include "testsupport.h"

#include "app/application.h"
#include "model/layout/twips.h"
#include "ui/play/playpanel.h"
#include "ui/strip/stripwindow.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/cardsleftview.h"
#include "ui/deck/deckview.h"
#include "ui/pictures/picturesets.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// A colour no background of the program paints.
const QColor Untouched(1, 2, 3);

// Packs three channels into one int with red lowest and blue highest, the form in which the colour
// settings are given here; for example, Pack(1, 2, 3) = 1 + 512 + 196608 = 197121.
int Pack(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

// How far a shown area is from what should be there, on average per channel.
double MeanDifference(const QImage &shown, const QRect &area, const std::function<QRgb(int, int)> &expected)
{
    // Sums the absolute channel differences over every pixel of the area, with right() and
    // bottom() included, then divides by three times the pixel count. The result is a mean per
    // channel on the 0 to 255 scale: a 1 x 1 area showing (10, 0, 0) where (0, 0, 0) is expected
    // gives 10 / 3, about 3.3.
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    return sum / (3.0 * area.width() * area.height());
}

// Loads a texture from the resources and converts it to RGB32, so its pixel() values compare
// directly with a grabbed image in the same format.
QImage Texture(int number)
{
    return QImage(QStringLiteral(":/textures/%1.png").arg(number)).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestStripWindow : public QObject {
    Q_OBJECT

    QPointer<StripWindow> m_window;

    // Returns null when the window never becomes exposed, so callers stop at QVERIFY(w) instead of
    // using a window that is not shown. m_window keeps the pointer for cleanup.
    StripWindow *start()
    {
        Application::instance().start();
        m_window = Application::instance().mainWindow();
        if (!QTest::qWaitForWindowExposed(m_window))
            return nullptr;
        return m_window;
    }

    // A negative expectedSet means the card must have no picture, as for a cleared card. Otherwise
    // the card's picture must have the same cache key as CardPicture for that set and card code. A
    // failing QVERIFY or QCOMPARE here returns only from this helper.
    static void checkPicture(StripWindow *w, CardGroup group, int index, int expectedSet)
    {
        const CardImage *card = w->deck().card(group, index);
        if (expectedSet < 0)
            QVERIFY(card->picture().isNull());
        else
            QCOMPARE(card->picture().cacheKey(), CardPicture(expectedSet, CardCode({group, index})).cacheKey());
    }

    // The background as the player sees it with every card cleared: only the
    // two menu pictures still cover it.
    static QImage shownBackground(StripWindow *w)
    {
        // Clearing every card first leaves the background uncovered. Painting explicitly before
        // the grab makes the image follow the settings just made. The card states stay cleared
        // afterwards.
        w->deck().forEachCard(
            [w](CardGroup group, int i, CardImage *) { w->cards().setState({group, i}, CardState::Cleared); });
        w->paintBackground();
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static bool underAMenuPicture(const StripWindow *w, int x, int y)
    {
        // Tests a point of the grabbed image against the geometry of each of the two menu
        // pictures.
        return w->menuPictures[0]->geometry().contains(x, y) || w->menuPictures[1]->geometry().contains(x, y);
    }
    // The shown points, menu pictures left out, that differ from what is expected there.
    static int wrongPixels(const StripWindow *w, const QImage &shown, const std::function<QRgb(int, int)> &expected)
    {
        // Compares exact RGB values pixel by pixel, so even a one-step rounding difference counts
        // as wrong.
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!underAMenuPicture(w, x, y) && shown.pixel(x, y) != expected(x, y))
                    ++wrong;
        return wrong;
    }

private slots:
    // Every test starts from first-run defaults. Tests that set settings before calling start()
    // rely on this reset.
    void init() { StartFromFirstRun(); }

    void cleanup()
    {
        if (m_window) {
            QSignalSpy gone(m_window, &StripWindow::closed);
            m_window->close();
        }
        // Deleting a null QPointer does nothing, so a window already destroyed during close is not
        // deleted twice.
        delete m_window;
    }

    void firstRunShowsTheWholeDeck()
    {
        StripWindow *w = start();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Orvane Tallyboard v" ORVANE_VERSION_TEXT));
        QVERIFY(w->windowFlags() & Qt::Tool);
        // On a first run the strip's outer rectangle, kept in twips, starts at the origin.
        QCOMPARE(w->outer().Left(), 0);
        QCOMPARE(w->outer().Top(), 0);
        QCOMPARE(w->frameGeometry().size(), QSize(133, 400)); // 2000 x 6000 twips at 15 per pixel
        QCOMPARE(w->outer().Height(), 6000);
        w->deck().forEachCard([&](CardGroup group, int i, CardImage *card) {
            QCOMPARE(w->cards().state({group, i}), CardState::Normal);
            QVERIFY(card->isVisible());
            QVERIFY(!card->picture().isNull());
            checkPicture(w, group, i, 1);
        });
        QVERIFY(!w->menuPictures[0]->picture().isNull());
        QCOMPARE(w->menuPictures[0]->toolTip(), QStringLiteral("Menu and Options"));
        QCOMPARE(w->menuPictures[1]->toolTip(), QStringLiteral("Card Menu"));
        // Index 12 is the ace, since index 0 is the two in every group.
        QCOMPARE(w->findChild<CardImage *>(QStringLiteral("Diamonds(12)"))->accessibleName(), QStringLiteral("Ace of Diamonds"));
    }

    void resizeLaysTheDeckOutAgain()
    {
        StripWindow *w = start();
        QVERIFY(w);
        w->resize(160, 600); // 2400 x 9000 twips
        // In the vertical layout's four columns and fifteen rows, 160 / 4 = 40 and 600 / 15 = 40
        // give 40-pixel cells. Each picture sits 4 pixels in and is 36 pixels square.
        QCOMPARE(w->deck().card(CardGroup::Spades, 0)->geometry(), QRect(4, 4, 36, 36));
        // The Hearts column is the fourth, so x = 3 * 40 + 4 = 124.
        QCOMPARE(w->deck().card(CardGroup::Hearts, 0)->pos(), QPoint(124, 4));
        // Jokers are on row 13, column 1, so the position is (1 * 40 + 4, 13 * 40 + 4) = (44,
        // 524). The card-menu picture on row 14, column 2 is likewise at (84, 564).
        QCOMPARE(w->deck().card(CardGroup::Jokers, 0)->pos(), QPoint(44, 524));
        QCOMPARE(w->menuPictures[1]->pos(), QPoint(84, 564));
    }

    void statesSurviveResizeAndLayoutChange()
    {
        StripWindow *w = start();
        QVERIFY(w);
        w->cards().setState({CardGroup::Clubs, 8}, CardState::Cleared);
        w->cards().setState({CardGroup::Jokers, 0}, CardState::Marked);
        w->cards().setState({CardGroup::Hearts, 3}, CardState::Marked);
        // Setting a card to the state it already has must be accepted and change nothing.
        w->cards().setState({CardGroup::Hearts, 3}, CardState::Marked); // same state again
        QCOMPARE(w->cards().state({CardGroup::Clubs, 8}), CardState::Cleared);
        QCOMPARE(w->cards().state({CardGroup::Jokers, 0}), CardState::Marked);

        SetSetting(&SettingValues::CardLayout, 2);
        w->resize(600, 160);
        // After the layout change a cleared card shows no picture, a marked one shows set 0 and a
        // normal one set 1.
        checkPicture(w, CardGroup::Clubs, 8, -1);
        checkPicture(w, CardGroup::Jokers, 0, 0);
        checkPicture(w, CardGroup::Hearts, 3, 0);
        checkPicture(w, CardGroup::Hearts, 4, 1);
        QVERIFY(w->deck().card(CardGroup::Clubs, 8)->isVisible()); // a cleared card keeps its cell
        // In the horizontal layout, 600 / 15 columns and 160 / 4 rows again give 40-pixel cells.
        // Hearts are the fourth row, so the first heart is at (4, 3 * 40 + 4).
        QCOMPARE(w->deck().card(CardGroup::Hearts, 0)->pos(), QPoint(4, 124));
    }

    // Size changes while the window is placed at start, or while it closes,
    // lay nothing out; once it is ready the next one does.
    void noLayoutBeforeTheWindowIsReady()
    {
        // Built directly rather than through start(), so the window is shown but not marked ready,
        // and resizing must leave the cards unlaid.
        StripWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(120, 450);
        QCoreApplication::processEvents();
        w.deck().forEachCard([](CardGroup, int, CardImage *card) {
            QVERIFY(card->picture().isNull());
            QCOMPARE(card->size(), QSize(36, 29)); // as designed, not sized to a cell
        });
        QCOMPARE(w.deck().card(CardGroup::Hearts, 0)->pos(), QPoint(0, 0));

        // Only after setReady does a resize lay the deck out, with the same 40-pixel cells as in
        // resizeLaysTheDeckOutAgain.
        w.setReady(true);
        w.resize(160, 600);
        QCOMPARE(w.deck().card(CardGroup::Hearts, 0)->geometry(), QRect(124, 4, 36, 36));
        QVERIFY(!w.deck().card(CardGroup::Spades, 0)->picture().isNull());
    }

    // Which picture sits in which cell, as a player reads the strip: one line
    // per grid row, cells left to right; MM and CM are the main-menu and
    // card-menu pictures, ".." an empty cell.
    void everyPictureSitsInItsCell_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("rows");
        // Layouts 0 to 3 are vertical, narrow vertical, horizontal and narrow horizontal. The
        // narrow forms put the diamonds and clubs after the spades and hearts instead of beside
        // them.
        QTest::newRow("vertical") << 0 << QStringList{"2S 2D 2C 2H", "3S 3D 3C 3H", "4S 4D 4C 4H", "5S 5D 5C 5H",
                                                      "6S 6D 6C 6H", "7S 7D 7C 7H", "8S 8D 8C 8H", "9S 9D 9C 9H",
                                                      "TS TD TC TH", "JS JD JC JH", "QS QD QC QH", "KS KD KC KH",
                                                      "AS AD AC AH", ".. BJ SJ ..", ".. MM CM .."};
        QTest::newRow("narrow vertical") << 1
                                         << QStringList{"2S 2H", "3S 3H", "4S 4H", "5S 5H", "6S 6H", "7S 7H", "8S 8H",
                                                        "9S 9H", "TS TH", "JS JH", "QS QH", "KS KH", "AS AH", "2D 2C",
                                                        "3D 3C", "4D 4C", "5D 5C", "6D 6C", "7D 7C", "8D 8C", "9D 9C",
                                                        "TD TC", "JD JC", "QD QC", "KD KC", "AD AC", "BJ SJ", "MM CM"};
        QTest::newRow("horizontal") << 2
                                    << QStringList{"2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS AS .. ..",
                                                   "2D 3D 4D 5D 6D 7D 8D 9D TD JD QD KD AD BJ MM",
                                                   "2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC AC SJ CM",
                                                   "2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH AH .. .."};
        QTest::newRow("narrow horizontal")
            << 3
            << QStringList{"2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS AS 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD KD AD BJ MM",
                           "2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH AH 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC AC SJ CM"};
    }
    void everyPictureSitsInItsCell()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, rows);
        StripWindow *w = start();
        QVERIFY(w);
        // Counts the cells of the first row; "2S 2D 2C 2H" gives 4 columns, so the vertical layout
        // gets an 80 x 300 window.
        const int columns = int(rows.first().split(QLatin1Char(' ')).size());
        // Cells of 20 x 20 pixels (300 twips) take pictures of 18 x 18, two pixels in.
        SetSetting(&SettingValues::CardLayout, layout);
        w->resize(columns * 20, int(rows.size()) * 20);

        // Every cell starts as "..", so a cell no picture reaches still matches an empty cell in
        // the expected rows.
        QList<QStringList> grid(rows.size(), QStringList(columns, QStringLiteral("..")));
        const auto place = [&](const QString &name, const QWidget *picture) {
            const QRect r = picture->geometry();
            // Finds the cell from the picture's top-left corner: a picture at (42, 62) lands in
            // column 2, row 3.
            const int column = r.x() / 20;
            const int row = r.y() / 20;
            if (column < 0 || column >= columns || row < 0 || row >= rows.size()) {
                // A picture outside the grid is appended to the last row under its name, so the
                // comparison fails and shows which picture strayed.
                grid.last().append(name + QStringLiteral("(outside)"));
                return;
            }
            QString &cell = grid[row][column];
            // Anything not drawn as a whole picture in its cell is marked.
            const bool whole = picture->isVisible() && r == QRect(column * 20 + 2, row * 20 + 2, 18, 18);
            const QString shown = whole ? name : name + QLatin1Char('?');
            // A second picture in the same cell is joined with "+", so overlaps show up in the
            // compared text.
            cell = cell == QLatin1String("..") ? shown : cell + QLatin1Char('+') + shown;
        };
        w->deck().forEachCard([&](CardGroup group, int i, CardImage *card) { place(CardCode({group, i}), card); });
        place(QStringLiteral("MM"), w->menuPictures[0]);
        place(QStringLiteral("CM"), w->menuPictures[1]);
        // Joins each row back into one string, so a failure prints rows in the same form as the
        // expected data.
        QStringList seen;
        for (const QStringList &row : grid)
            seen << row.join(QLatin1Char(' '));
        QCOMPARE(seen, rows);
    }

    // At any window size a face keeps its proportions, as large as its picture's
    // place allows and centred in it; measured on what is painted.
    void facesKeepTheirProportions_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("deck");
        QTest::addColumn<QSize>("size");
        // Four layouts, two deck sizes and three window sizes make 24 rows.
        for (int layout = 0; layout < 4; ++layout)
            for (int deck : {54, 24})
                for (QSize size : {QSize(500, 300), QSize(133, 700), QSize(333, 333)})
                    QTest::addRow("layout %d, %d cards, %dx%d", layout, deck, size.width(), size.height())
                        << layout << deck << size;
    }
    void facesKeepTheirProportions()
    {
        QFETCH(int, layout);
        QFETCH(int, deck);
        QFETCH(QSize, size);
        StripWindow *w = start();
        QVERIFY(w);
        // A solid background in a colour no face uses, so any pixel of another colour belongs to a
        // picture.
        SetSetting(&SettingValues::backgroundStyle, 0);
        SetSetting(&SettingValues::SolidBackColor, Pack(Untouched.red(), Untouched.green(), Untouched.blue()));
        SetSetting(&SettingValues::Deck, deck);
        SetSetting(&SettingValues::CardLayout, layout);
        w->resize(size);
        const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The background is read back from the top-left pixel, and the scans below stop at the
        // first pixel of exactly this value.
        const QRgb background = shown.pixel(0, 0);
        const LayoutMetrics &m = w->layoutMetrics();
        // Converts a rectangle in twips to pixels, each axis with its own ratio.
        const auto pixels = [](const QRect &twips) {
            return QRect(PixelsFromTwipsX(twips.x()), PixelsFromTwipsY(twips.y()), PixelsFromTwipsX(twips.width()),
                         PixelsFromTwipsY(twips.height()));
        };

        const auto check = [&](const QString &name, const QWidget *picture) {
            const QPoint mid = picture->geometry().center();
            // Finds the picture's cell by converting the middle of its centre pixel to twips and
            // dividing by the cell size; std::max guards against a cell size of zero. At 15 twips
            // per pixel a centre x of 30 gives int(30.5 * 15) = 457, and 457 / 300 = cell 1.
            const QPoint cell(int((mid.x() + 0.5) * TwipsPerPixelX()) / std::max(m.CellWidth, 1),
                              int((mid.y() + 0.5) * TwipsPerPixelY()) / std::max(m.CellHeight, 1));
            const QRect slot = pixels(CellRect(m, cell));
            if (slot.width() < 6 || slot.height() < 6) { // too small to measure a drawing
                // For tiny cells only the widget's own width-to-height ratio is checked, to within
                // a pixel.
                QVERIFY(std::abs(picture->width() - picture->height() * FaceAspect) <= 1);
                return;
            }
            // The painted face: from the picture's middle out to the background, within its place.
            int left = mid.x(), right = mid.x(), top = mid.y(), bottom = mid.y();
            // Walks outward along the centre row and column until the next pixel is background or
            // the cell's edge is reached, which measures the painted face.
            while (left > slot.left() && shown.pixel(left - 1, mid.y()) != background)
                --left;
            while (right < slot.right() && shown.pixel(right + 1, mid.y()) != background)
                ++right;
            while (top > slot.top() && shown.pixel(mid.x(), top - 1) != background)
                --top;
            while (bottom < slot.bottom() && shown.pixel(mid.x(), bottom + 1) != background)
                ++bottom;
            const QRect painted(QPoint(left, top), QPoint(right, bottom));
            const QString where = QStringLiteral("%1 painted at %2,%3 %4x%5 in %6,%7 %8x%9")
                                      .arg(name)
                                      .arg(painted.x())
                                      .arg(painted.y())
                                      .arg(painted.width())
                                      .arg(painted.height())
                                      .arg(slot.x())
                                      .arg(slot.y())
                                      .arg(slot.width())
                                      .arg(slot.height());
            // The painted face must have FaceAspect's proportions to within one pixel.
            QVERIFY2(std::abs(painted.width() - painted.height() * FaceAspect) <= 1, qPrintable(where));
            // As large as fits: it fills its place in one direction.
            QVERIFY2(std::abs(painted.width() - slot.width()) <= 1 || std::abs(painted.height() - slot.height()) <= 1,
                     qPrintable(where));
            // Centred: the place's left-over space alike on both sides.
            QVERIFY2(std::abs((painted.left() - slot.left()) - (slot.right() - painted.right())) <= 1
                         && std::abs((painted.top() - slot.top()) - (slot.bottom() - painted.bottom())) <= 1,
                     qPrintable(where));
            // The picture is the face: clicks, focus and extents cover it and no more.
            QVERIFY2(picture->geometry().marginsAdded(QMargins(1, 1, 1, 1)).contains(painted)
                         && painted.marginsAdded(QMargins(1, 1, 1, 1)).contains(picture->geometry()),
                     qPrintable(where));
        };
        // The checks cover a king, an ace and the main-menu picture; the joker exists only in the
        // 54-card deck.
        check(QStringLiteral("KS"), w->deck().card(CardGroup::Spades, 11));
        check(QStringLiteral("AH"), w->deck().card(CardGroup::Hearts, 12));
        check(QStringLiteral("main menu"), w->menuPictures[0]);
        if (deck == 54)
            check(QStringLiteral("BJ"), w->deck().card(CardGroup::Jokers, 0));
    }

    // Docked, a smaller deck gives a strip as thick as the full deck's that ends
    // where its last card ends; changing the deck keeps it docked.
    void dockedStripFitsItsDeck_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("counts");
        // Four layouts, each with the counts of cards left hidden and shown, make 8 rows.
        for (int layout = 0; layout < 4; ++layout)
            for (bool counts : {false, true})
                QTest::addRow("layout %d%s", layout, counts ? ", counts" : "") << layout << counts;
    }
    void dockedStripFitsItsDeck()
    {
        QFETCH(int, layout);
        QFETCH(bool, counts);
        StripWindow *w = start();
        QVERIFY(w);
        SetSetting(&SettingValues::ShowCardsLeft, counts ? 1 : 0);
        SetSetting(&SettingValues::CardLayout, layout);
        // Layouts 0 and 1 run down the screen, so thickness is the width there and the height
        // otherwise.
        const bool vertical = layout < 2;
        const auto thickness = [vertical](QRect r) { return vertical ? r.width() : r.height(); };
        const auto length = [vertical](QRect r) { return vertical ? r.height() : r.width(); };
        const QRect area = w->screen()->availableGeometry();
        const QRect full = w->frameGeometry();
        // On a first run the docked strip spans the whole length of the work area; the smaller
        // decks are measured against this rectangle.
        QCOMPARE(length(full), length(area));
        // The far end of the last picture (or the play panel) along the strip, against the client's end.
        const auto endsAtItsLastPicture = [&] {
            int end = 0;
            const auto reach = [&](const QWidget *picture) {
                // isVisibleTo(w) leaves hidden pictures, counts and panels out of the reach.
                if (picture->isVisibleTo(w))
                    end = std::max(end, vertical ? picture->geometry().bottom() : picture->geometry().right());
            };
            w->deck().forEachCard([&](CardGroup, int, CardImage *card) { reach(card); });
            reach(w->menuPictures[0]);
            reach(w->menuPictures[1]);
            for (CardGroup group : AllCardGroups)
                reach(w->cardsLeft().count(group));
            reach(&w->playPanel());
            const int cell = vertical ? PixelsFromTwipsY(w->layoutMetrics().CellHeight)
                                      : PixelsFromTwipsX(w->layoutMetrics().CellWidth);
            const int clientEnd = vertical ? w->height() - 1 : w->width() - 1;
            // Allows a fifth of a cell plus one pixel of slack after the last picture: with
            // 40-pixel cells the client may end up to 9 pixels beyond it.
            return clientEnd - end <= cell / 5 + 1;
        };
        // In a game the panel's lines make the cells, and so the strip, thinner: it never covers more.
        const auto docked = [&](const QRect &outer, bool inGame = false) {
            // Docked means the same thickness (in a game, no more), the top at the work area's
            // top, the right edge on the area's right for vertical layouts or the left on its left
            // otherwise, and no longer than the area.
            return (inGame ? thickness(outer) <= thickness(full) : thickness(outer) == thickness(full))
                   && outer.top() == area.top()
                   && (vertical ? outer.right() == area.right() : outer.left() == area.left())
                   && length(outer) <= length(area);
        };
        // The 54-card deck comes last, so the strip must return exactly to its first-run
        // rectangle.
        for (int deck : {52, 32, 24, 54}) {
            SetSetting(&SettingValues::Deck, deck);
            const QRect outer = w->frameGeometry();
            const QString what = QStringLiteral("%1 cards: %2x%3").arg(deck).arg(outer.width()).arg(outer.height());
            QVERIFY2(docked(outer), qPrintable(what));
            QVERIFY2(endsAtItsLastPicture(), qPrintable(what));
            if (deck == 54)
                QCOMPARE(outer, full);
        }
        // A game's panel takes lines at the strip's end, the panel last.
        for (Game game : {Game::Skat, Game::Hearts}) {
            SetSetting(&SettingValues::Game, static_cast<int>(game));
            QVERIFY(w->playPanel().isVisible());
            const QRect outer = w->frameGeometry();
            // Names the game in the failure message through its entry in GameWords.
            const QString what = GameWords()[static_cast<int>(game)]
                                 + QStringLiteral(": %1x%2").arg(outer.width()).arg(outer.height());
            QVERIFY2(docked(outer, true), qPrintable(what));
            QVERIFY2(endsAtItsLastPicture(), qPrintable(what));
        }
        // Leaving the games for Free removes the panel's lines, and the strip returns to its full
        // rectangle.
        SetSetting(&SettingValues::Game, static_cast<int>(Game::Free));
        QCOMPARE(w->frameGeometry(), full);
    }

    void centringPutsTheWindowBack()
    {
        // Set before start(), so the first placement is already centred.
        SetSetting(&SettingValues::keepCentred, 1);
        StripWindow *w = start();
        QVERIFY(w);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint centre((area.width() - w->frameGeometry().width()) / 2,
                            (area.height() - w->frameGeometry().height()) / 2);
        QTRY_COMPARE(w->frameGeometry().topLeft(), centre);
        w->move(10, 20);
        // Centring follows a move through the event loop, so the test waits up to a second for the
        // window to come back.
        QTRY_COMPARE_WITH_TIMEOUT(w->frameGeometry().topLeft(), centre, 1000);
    }

    // A minimised window is not centred, wherever it is moved.
    void centringLeavesAMinimisedWindowAlone()
    {
        SetSetting(&SettingValues::keepCentred, 1);
        StripWindow *w = start();
        QVERIFY(w);
        w->setWindowState(Qt::WindowMinimized);
        w->move(10, 20);
        // The centring follows a move on the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(10, 20));
    }

    void withoutCentringTheWindowStaysWhereMoved()
    {
        StripWindow *w = start();
        QVERIFY(w);
        w->move(10, 20);
        // Waits long enough for any delayed move to have happened, then expects the window where
        // it was put.
        QTest::qWait(600);
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(10, 20));
    }

    void closeSavesGeometryAndSettings()
    {
        StripWindow *w = start();
        QVERIFY(w);
        QSignalSpy closed(w, &StripWindow::closed);
        SetSetting(&SettingValues::alwaysOnTop, 1);
        SetSetting(&SettingValues::CardLayout, 3); // docks the strip: moved afterwards
        w->move(31, 45);
        w->resize(150, 500);
        const QRect outer = w->frameGeometry();
        w->close();
        // The window stops being ready as soon as close() returns, although the closed signal
        // arrives later.
        QVERIFY(!w->isReady());
        QTRY_COMPARE(closed.size(), 1);

        // A fresh store and value set read back what was saved. Positions are stored in twips at
        // 15 per pixel, so 31 pixels become 465.
        SettingsStore store;
        SettingValues saved;
        LoadSettings(store, saved);
        QCOMPARE(saved.stripLeft, 31 * 15);
        QCOMPARE(saved.stripTop, 45 * 15);
        QCOMPARE(saved.stripWidth, outer.width() * 15);
        QCOMPARE(saved.stripHeight, outer.height() * 15);
        QCOMPARE(saved.alwaysOnTop, 1);
        QCOMPARE(saved.CardLayout, 3);

        // The next start uses them.
        LoadSettings();
        StripWindow *again = start();
        QVERIFY(again);
        QCOMPARE(again->frameGeometry().size(), outer.size());
        QCOMPARE(again->frameGeometry().x(), outer.x());
        QVERIFY(again->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    }

    void absurdTileScalesPaintWithoutExhaustingMemory()
    {
        StripWindow *w = start();
        QVERIFY(w);
        SetSetting(&SettingValues::backgroundStyle, 2);
        const QSize desktop = w->screen()->virtualSize();
        // A small, a large and a huge tile scale. Every pixel must be covered by tiles, and the
        // kept image must never exceed the desktop's virtual size.
        for (int scale : {1, 400, 5000000}) {
            SetSetting(&SettingValues::BackImageScale, scale);
            // The back colour is set to Untouched, so any pixel the tiles miss shows that colour
            // and is counted as bare.
            w->setBackColor(w, Untouched);
            const QImage shown = shownBackground(w);
            // The tiles cover the whole window, and the drawing never outgrows the desktop.
            QVERIFY(!shown.isNull());
            int bare = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    bare += shown.pixel(x, y) == Untouched.rgb();
            QCOMPARE(bare, 0);
            QVERIFY(w->image(w).width() <= desktop.width() && w->image(w).height() <= desktop.height());
        }
        // Tiles of one pixel: the texture shrunk to a single colour, the same everywhere.
        SetSetting(&SettingValues::BackImageScale, 1);
        const QImage shown = shownBackground(w);
        // At a scale of 1 the texture shrinks to one colour, so every pixel outside the menu
        // pictures must equal the corner pixel.
        QCOMPARE(wrongPixels(w, shown, [&](int, int) { return shown.pixel(0, 0); }), 0);
    }

    void solidStylePaintsOneColourEverywhere()
    {
        SetSetting(&SettingValues::backgroundStyle, 0);
        SetSetting(&SettingValues::SolidBackColor, Pack(200, 40, 90));
        // Gradient colours are set too, but the solid style must ignore them.
        SetSetting(&SettingValues::GradientStart, Pack(10, 250, 10));
        SetSetting(&SettingValues::GradientEnd, Pack(250, 10, 250));
        StripWindow *w = start();
        QVERIFY(w);
        const QImage shown = shownBackground(w);
        QCOMPARE(wrongPixels(w, shown, [](int, int) { return qRgb(200, 40, 90); }), 0);
    }

    // Red at the left edge fading to blue at the right, stroke over stroke, on
    // a window wide enough that thin strokes would leave gaps between them.
    void gradientRunsFromStartToEndWithoutGaps()
    {
        SetSetting(&SettingValues::backgroundStyle, 1);
        // A green solid colour makes any gap between the gradient's strokes show as green, which
        // the check on green below catches.
        SetSetting(&SettingValues::SolidBackColor, Pack(0, 255, 0));
        SetSetting(&SettingValues::GradientStart, Pack(255, 0, 0));
        SetSetting(&SettingValues::GradientEnd, Pack(0, 0, 255));
        StripWindow *w = start();
        QVERIFY(w);
        w->resize(780, 300); // within the screen, where the drawing is kept whole
        const QImage shown = shownBackground(w);
        QCOMPARE(QColor(shown.pixel(0, 2)), QColor(255, 0, 0));
        QCOMPARE(QColor(shown.pixel(shown.width() - 1, 2)), QColor(0, 0, 255));
        // On the top rows and in the middle, red must never rise and blue never fall from one
        // pixel to the next, going right.
        for (const int y : {2, shown.height() / 2}) {
            for (int x = 1; x < shown.width(); ++x) {
                const QRgb left = shown.pixel(x - 1, y);
                const QRgb here = shown.pixel(x, y);
                QVERIFY2(qRed(here) <= qRed(left) && qBlue(here) >= qBlue(left) && qGreen(here) == 0,
                         qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
            }
        }
    }

    // Tiles at the window's top left, each the texture turned upside down; at
    // 100 pixels a tile is the texture pixel for pixel.
    void tilesAreTheTextureUpsideDown_data()
    {
        QTest::addColumn<int>("texture");
        QTest::newRow("117") << 117;
        QTest::newRow("138") << 138;
    }
    void tilesAreTheTextureUpsideDown()
    {
        QFETCH(int, texture);
        SetSetting(&SettingValues::backgroundStyle, 2);
        SetSetting(&SettingValues::BackImage, texture);
        SetSetting(&SettingValues::BackImageScale, 100);
        StripWindow *w = start();
        QVERIFY(w);
        const QImage picture = Texture(texture);
        QCOMPARE(picture.size(), QSize(100, 100));
        const QImage shown = shownBackground(w);
        // Tiles repeat every 100 pixels with rows flipped: shown row 0 must equal texture row 99.
        QCOMPARE(wrongPixels(w, shown, [&](int x, int y) { return picture.pixel(x % 100, 99 - y % 100); }), 0);
    }

    // Smaller tiles repeat at their own size; a tile larger than the window is
    // stretched and still upside down.
    void tileScaleSetsTheTileSize_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("half size") << 50;
        QTest::newRow("four times, larger than the window") << 400;
        QTest::newRow("ten times, larger than the screen") << 1000; // hand-edited: beyond the scale bar
    }
    void tileScaleSetsTheTileSize()
    {
        QFETCH(int, scale);
        SetSetting(&SettingValues::backgroundStyle, 2);
        SetSetting(&SettingValues::BackImage, 117);
        SetSetting(&SettingValues::BackImageScale, scale);
        StripWindow *w = start();
        QVERIFY(w);
        const QImage shown = shownBackground(w);
        if (scale < 100) {
            // Below 100, every pixel must repeat the pixel at the same place in the first tile.
            QCOMPARE(wrongPixels(w, shown, [&](int x, int y) { return shown.pixel(x % scale, y % scale); }), 0);
        }
        const QImage picture = Texture(117);
        // Texture pixels per shown pixel: a scale of 50 gives 2, a scale of 400 gives 0.25.
        const double per = 100.0 / scale;
        // Only the first tile is measured, clipped to the window when the tile is larger than it.
        const QRect tile = QRect(0, 0, std::min(scale, shown.width()), std::min(scale, shown.height()));
        const double upsideDown = MeanDifference(shown, tile, [&](int x, int y) {
            // Samples the texture with the rows flipped, clamped to row 99. At scale 400, y = 0
            // maps to int(399 * 0.25) = 99.
            return picture.pixel(std::min(int(x * per), 99), std::min(int((scale - 1 - y) * per), 99));
        });
        const double upright = MeanDifference(shown, tile, [&](int x, int y) {
            return picture.pixel(std::min(int(x * per), 99), std::min(int(y * per), 99));
        });
        // The shown tile must be close to the flipped texture, with a mean difference under 8, and
        // at least three times closer to it than to the upright texture.
        QVERIFY2(upsideDown < 8 && upsideDown * 3 < upright,
                 qPrintable(QStringLiteral("%1 against %2").arg(upsideDown).arg(upright)));
    }

    void aSecondCloseRequestIsAbsorbed()
    {
        StripWindow *w = start();
        QVERIFY(w);
        QSignalSpy closed(w, &StripWindow::closed);
        // Asks for a second close from inside the handler of the first closed signal.
        connect(w, &StripWindow::closed, w, [w] { w->close(); });
        w->close();
        QTRY_COMPARE(closed.size(), 1);
        QCoreApplication::processEvents();
        // After the event loop has run again, the signal must still have been emitted only once.
        QCOMPARE(closed.size(), 1);
    }
};

// Creates the application and runs every private slot as a test, calling init before and cleanup
// after each one.
QTEST_MAIN(TestStripWindow)
#include "tst_stripwindow.moc"

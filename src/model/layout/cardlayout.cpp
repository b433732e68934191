/*
 * Maps the layout setting's numbers to layouts and back, and works out the grid the card strip is
 * drawn in: how many columns and rows it has, the size of a cell in twips, the cell of each
 * picture and count, the play panel's rectangle and where the docked window goes. A horizontal
 * layout is worked out as its vertical counterpart and then transposed, so both orientations share
 * one set of cell rules. The usual order is SetGridSize, then ComputeCellMetrics on the client
 * size, then CellRect and FaceRect for each cell that PictureCell or CountCell gives. The same
 * GridShape must reach every call, because the line counts depend on the deck, the band and the
 * panel.
 */
#include "model/layout/cardlayout.h"

#include <algorithm>
#include <cmath>

// Numbers 0..3 follow the enum's order; any other number gives none, so a caller can fall back to
// a default.
std::optional<CardLayout> CardLayoutFromNumber(int number)
{
    switch (number) {
    case 0:
        return CardLayout::Vertical;
    case 1:
        return CardLayout::NarrowVertical;
    case 2:
        return CardLayout::Horizontal;
    case 3:
        return CardLayout::NarrowHorizontal;
    default:
        return std::nullopt;
    }
}

// The inverse of CardLayoutFromNumber, so the two round-trip for 0..3.
int NumberOf(CardLayout layout)
{
    switch (layout) {
    case CardLayout::Vertical:
        return 0;
    case CardLayout::NarrowVertical:
        return 1;
    case CardLayout::Horizontal:
        return 2;
    case CardLayout::NarrowHorizontal:
        return 3;
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

namespace {

// Cells along the strip's long side without the band: the suits' ranks (twice
// over in the narrow layouts), the jokers' line, the menu pictures' line.
int BaseLines(const GridShape &s)
{
    // The narrow layouts put two suits in each column one after the other, which doubles the rank
    // lines; for a deck of 13 ranks with jokers that gives 13+1+1=15 lines (Vertical) and
    // 26+1+1=28 lines (NarrowVertical).
    const int ranks = RanksInDeck(s.deck) * (IsNarrow(s.layout) ? 2 : 1);
    return ranks + (DeckHasJokers(s.deck) ? 1 : 0) + 1;
}

int BandLines(const GridShape &s)
{
    if (!s.countsBand)
        return 0;
    // Vertical puts every suit's count in one row under its column; the narrow layouts need a line
    // for spades and hearts, one for diamonds and clubs, and one more for the jokers when the deck
    // has them (see CountCell).
    return !IsNarrow(s.layout) ? 1 : (DeckHasJokers(s.deck) ? 3 : 2);
}

int Lines(const GridShape &s)
{
    // The panel lines come last, after the base lines and the band, which is where PanelRect and
    // CountCell expect them.
    return BaseLines(s) + BandLines(s) + s.panelLines;
}

// Cells across the strip.
int Across(CardLayout layout)
{
    // The strip's thickness in cells, which is the same before and after transposing.
    return IsNarrow(layout) ? 2 : 4;
}

// The vertical layout a horizontal one turns on its side.
GridShape Upright(GridShape s)
{
    // Keeps the deck, band and panel and only swaps the orientation, so the line count is
    // unchanged.
    s.layout = IsNarrow(s.layout) ? CardLayout::NarrowVertical : CardLayout::Vertical;
    return s;
}
} // namespace

void SetGridSize(LayoutMetrics &m, const GridShape &s)
{
    // A horizontal layout swaps the two counts: a full-deck Horizontal grid without band or panel
    // is 15 columns by 4 rows.
    const bool vertical = IsVertical(s.layout);
    m.GridColumns = vertical ? Across(s.layout) : Lines(s);
    m.GridRows = vertical ? Lines(s) : Across(s.layout);
}

void ComputeCellMetrics(LayoutMetrics &m, double clientWidth, double clientHeight)
{
    // The client size is rounded to whole twips first; integer division then truncates, so a few
    // twips may be left over at the right and bottom.
    const int width = static_cast<int>(std::nearbyint(clientWidth));
    const int height = static_cast<int>(std::nearbyint(clientHeight));
    // A zero count, as before SetGridSize has run, gives zero cells instead of a division by zero.
    m.CellWidth = m.GridColumns > 0 ? width / m.GridColumns : 0;
    m.CellHeight = m.GridRows > 0 ? height / m.GridRows : 0;
    // Gap and card are a tenth and nine tenths of the cell, so gap plus card fills the cell up to
    // truncation: a 2000-twip width over 4 columns gives a 500 cell, a 50 gap and a 450 card.
    m.GapX = m.CellWidth / 10;
    m.GapY = m.CellHeight / 10;
    m.CardHeight = 9 * m.CellHeight / 10;
    m.CardWidth = 9 * m.CellWidth / 10;
}

std::optional<QPoint> PictureCell(const GridShape &s, PictureGroup group, int i)
{
    // Recurse on the upright shape and swap column and row of the result, so a horizontal cell is
    // always the transposed vertical one.
    if (!IsVertical(s.layout)) {
        // The horizontal layouts are the vertical ones turned on their side.
        const std::optional<QPoint> cell = PictureCell(Upright(s), group, i);
        return cell ? std::optional<QPoint>(cell->transposed()) : std::nullopt;
    }
    const int ranks = RanksInDeck(s.deck);
    const int jokers = DeckHasJokers(s.deck) ? 1 : 0;
    // A card below the deck's lowest rank gets a negative r and has no cell.
    const int r = i - FirstRankInDeck(s.deck); // the deck's lowest card stands first
    const bool suit = group != PictureGroup::Jokers && group != PictureGroup::MenuPictures;
    // Menu pictures use i as it stands and are not shifted by the deck's first rank; jokers have
    // no cell when the deck holds none.
    if ((suit && r < 0) || (group == PictureGroup::Jokers && !jokers))
        return std::nullopt;
    // Vertical gives each suit a column with ranks running down; the jokers' line and the menu
    // line start at column 1.
    if (s.layout == CardLayout::Vertical) {
        switch (group) {
        case PictureGroup::Spades:
            return QPoint(0, r);
        case PictureGroup::Diamonds:
            return QPoint(1, r);
        case PictureGroup::Clubs:
            return QPoint(2, r);
        case PictureGroup::Hearts:
            return QPoint(3, r);
        case PictureGroup::Jokers:
            return QPoint(1 + i, ranks);
        case PictureGroup::MenuPictures:
            return QPoint(1 + i, ranks + jokers);
        }
    } else {
        // Narrow pairs the suits in two columns, one suit above the other: with 13 ranks, the
        // diamonds' lowest card sits at (0,13), the jokers on row 26 and the menu pictures on row
        // 27, which makes the 28 base lines.
        switch (group) {
        case PictureGroup::Spades:
            return QPoint(0, r);
        case PictureGroup::Diamonds:
            return QPoint(0, r + ranks);
        case PictureGroup::Clubs:
            return QPoint(1, r + ranks);
        case PictureGroup::Hearts:
            return QPoint(1, r);
        case PictureGroup::Jokers:
            return QPoint(i, 2 * ranks);
        case PictureGroup::MenuPictures:
            return QPoint(i, 2 * ranks + jokers);
        }
    }
    // Reached only for a group value outside the enum.
    return std::nullopt;
}

std::optional<QPoint> CountCell(const GridShape &s, PictureGroup group)
{
    // Menu pictures have no count, and jokers have one only when the deck holds them.
    if (group == PictureGroup::MenuPictures || (group == PictureGroup::Jokers && !DeckHasJokers(s.deck)))
        return std::nullopt;
    if (!IsVertical(s.layout)) {
        const std::optional<QPoint> cell = CountCell(Upright(s), group);
        return cell ? std::optional<QPoint>(cell->transposed()) : std::nullopt;
    }
    GridShape plain = s;
    plain.countsBand = false;
    // The band starts right after the base lines; the panel lines come after the band.
    const int band = BaseLines(plain);
    const int firstRank = FirstRankInDeck(s.deck);
    if (s.layout == CardLayout::Vertical) {
        // Under each suit's column; the jokers' line ends in a free cell.
        if (group == PictureGroup::Jokers)
            return QPoint(3, RanksInDeck(s.deck));
        // The first card's cell always exists (r is 0), so dereferencing it here is sound; only
        // its column is used.
        return QPoint(PictureCell(plain, group, firstRank)->x(), band);
    }
    // Narrow, 13 ranks with jokers: band 28 gives spades (0,28), hearts (1,28), diamonds (0,29),
    // clubs (1,29) and jokers (0,30).
    switch (group) {
    case PictureGroup::Spades:
    case PictureGroup::Hearts:
        return QPoint(PictureCell(plain, group, firstRank)->x(), band);
    case PictureGroup::Diamonds:
    case PictureGroup::Clubs:
        return QPoint(PictureCell(plain, group, firstRank)->x(), band + 1);
    default:
        // Only jokers reach this line, and only when the deck has them, which is why the band has
        // two lines without jokers.
        return QPoint(0, band + 2);
    }
}

int PlayPanelLines(CardLayout layout)
{
    // Fixed line counts per layout; PanelRect and Lines take them through GridShape::panelLines.
    switch (layout) {
    case CardLayout::Vertical:
        return 5;
    case CardLayout::NarrowVertical:
        return 9;
    case CardLayout::Horizontal:
        return 5;
    case CardLayout::NarrowHorizontal:
        return 10;
    }
    return 0;
}

QRect PanelRect(const LayoutMetrics &m, const GridShape &s)
{
    // Without panel lines the result is an empty rectangle.
    if (s.panelLines <= 0)
        return {};
    // The panel takes the last panelLines lines across the whole strip: Vertical with 20 lines and
    // 5 panel lines covers rows 15..19 and columns 0..3.
    const int first = Lines(s) - s.panelLines;
    const int across = Across(s.layout);
    QPoint from(0, first);
    QPoint to(across - 1, first + s.panelLines - 1);
    if (!IsVertical(s.layout)) {
        from = from.transposed();
        to = to.transposed();
    }
    // Joining the first and last cell rectangles keeps the gaps between those cells inside the
    // panel and the outer gaps outside it.
    return CellRect(m, from).united(CellRect(m, to));
}

QRect CellRect(const LayoutMetrics &m, QPoint cell)
{
    const int c = cell.x();
    const int r = cell.y();
    // Each cell starts with a gap before its card: with gap 50 and card 450, column 2 starts at
    // 3*50+2*450=1050.
    return QRect((c + 1) * m.GapX + c * m.CardWidth, (r + 1) * m.GapY + r * m.CardHeight, m.CardWidth, m.CardHeight);
}

QRect FaceRect(const QRect &slot, double aspect)
{
    // An empty slot or a non-positive aspect gives a zero-size rectangle at the slot's corner.
    if (slot.isEmpty() || aspect <= 0)
        return QRect(slot.topLeft(), QSize(0, 0));
    // Each side is capped by what the other allows, so one side fills the slot: a 450x300 slot at
    // aspect 1 gives 300x300, offset 75 from the left.
    const int width = std::min(slot.width(), static_cast<int>(std::floor(slot.height() * aspect)));
    const int height = std::min(slot.height(), static_cast<int>(std::floor(slot.width() / aspect)));
    return QRect(slot.x() + (slot.width() - width) / 2, slot.y() + (slot.height() - height) / 2, width, height);
}

void DockWindow(WindowGeometry &w, const GridShape &s, const QRect &workArea, const QMargins &frame)
{
    // The full deck's line count sets the cell size, so changing the deck changes the strip's
    // length but never its thickness.
    GridShape full = s;
    full.deck = FullDeck;
    const int fullLines = Lines(full);
    const int lines = Lines(s);
    // Along the edge: the whole work area for the full deck; for a smaller one
    // as many of the full deck's cells as it has lines, and the frame.
    const auto length = [&](int along, int frameAlong) {
        if (lines >= fullLines)
            return along;
        // The cell is the full deck's length without the frame, divided by its lines: along 14400,
        // frame 300, 15 full lines and 11 lines give a 940 cell and a length of 11*940+300=10640.
        const int cell = std::max(along - frameAlong, 0) / fullLines;
        return std::min(along, lines * cell + frameAlong);
    };
    // Across the edge the strip is as thick as so many of the full deck's cells along it.
    if (IsVertical(s.layout)) {
        // The thickness is a fixed number of full-deck cells measured along the edge; the frame is
        // not added to it.
        const double across = IsNarrow(s.layout) ? 3.0 : 4.0;
        w.SetHeight(length(workArea.height(), frame.top() + frame.bottom()));
        w.SetWidth(static_cast<int>(std::floor(workArea.height() / double(fullLines) * across)));
        w.SetTop(workArea.y());
        // The width is read back after it is set, so the strip stays flush with the right edge
        // even when the window adjusts the width it was given.
        w.SetLeft(workArea.x() + workArea.width() - w.Width());
    } else {
        const double across = IsNarrow(s.layout) ? 2.5 : 4.0;
        w.SetWidth(length(workArea.width(), frame.left() + frame.right()));
        w.SetHeight(static_cast<int>(std::floor(workArea.width() / double(fullLines) * across)));
        w.SetTop(workArea.y());
        w.SetLeft(workArea.x());
    }
}

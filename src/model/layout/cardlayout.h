#pragma once

#include "model/cards/cardmodel.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <optional>

// How the strip lays its cards out: along the right edge four or two cards
// across, or along the top four or two cards high (grids of 4 x 15, 2 x 28,
// 15 x 4 and 28 x 2 for the full deck).
enum class CardLayout { Vertical, NarrowVertical, Horizontal, NarrowHorizontal };

// The layout a stored number names (the CardLayout setting, 0..3); none for another number.
std::optional<CardLayout> CardLayoutFromNumber(int number);
// The layout's stored number.
int NumberOf(CardLayout layout);

constexpr bool IsVertical(CardLayout layout)
{
    return layout == CardLayout::Vertical || layout == CardLayout::NarrowVertical;
}
constexpr bool IsNarrow(CardLayout layout)
{
    return layout == CardLayout::NarrowVertical || layout == CardLayout::NarrowHorizontal;
}

// Everything laid out in the grid: the card groups, then the two menu pictures.
enum class PictureGroup { Spades, Hearts, Diamonds, Clubs, Jokers, MenuPictures };

constexpr PictureGroup PictureGroupOf(CardGroup group)
{
    return static_cast<PictureGroup>(group); // the card groups come first, in their order
}

// The grid of the last layout pass, in twips.
struct LayoutMetrics {
    int GridColumns = 0;
    int GridRows = 0;
    int CellWidth = 0;
    int CellHeight = 0;
    int GapX = 0;
    int GapY = 0;
    int CardWidth = 0;
    int CardHeight = 0;
};

// What the grid holds: the layout, the deck shown (its cards close up, no cell
// left empty for a card the deck lacks) and whether the counts of cards left
// are shown, for which the grid grows by a band at its end: a row (Vertical)
// or three (Narrow Vertical; two without jokers), or as many columns in the
// horizontal layouts.
struct GridShape {
    CardLayout layout = CardLayout::Vertical;
    bool countsBand = false;
    int deck = FullDeck;
    // Lines at the grid's very end for the play panel, across the whole strip.
    int panelLines = 0;
};

// The lines the play panel takes in a layout: enough for its lines of text
// across the strip's thickness.
int PlayPanelLines(CardLayout layout);
// The play panel's rectangle in twips: its lines, gaps inside.
QRect PanelRect(const LayoutMetrics &m, const GridShape &shape);

// Sets the grid for a layout.
void SetGridSize(LayoutMetrics &m, const GridShape &shape);
inline void SetGridSize(LayoutMetrics &m, CardLayout cardLayout, bool countsBand = false)
{
    SetGridSize(m, GridShape{cardLayout, countsBand});
}
// Cells, gaps and picture size for a client area in twips.
void ComputeCellMetrics(LayoutMetrics &m, double clientWidth, double clientHeight);

// (column, row) of a picture (a card by its rank); none for a card the deck does not hold.
std::optional<QPoint> PictureCell(const GridShape &shape, PictureGroup group, int index);
inline std::optional<QPoint> PictureCell(CardLayout cardLayout, PictureGroup group, int index)
{
    return PictureCell(GridShape{cardLayout}, group, index);
}
// (column, row) of a group's count of cards left: at the end of the group's
// line where the grid has a free cell there, else in the band.
std::optional<QPoint> CountCell(const GridShape &shape, PictureGroup group);
inline std::optional<QPoint> CountCell(CardLayout cardLayout, PictureGroup group)
{
    return CountCell(GridShape{cardLayout, true}, group);
}

// The picture's rectangle in twips for a cell.
QRect CellRect(const LayoutMetrics &m, QPoint cell);

// Width over height of the card faces and menu pictures as drawn (square art).
inline constexpr double FaceAspect = 1.0;
// The face drawn in a picture's rectangle: as large as fits with the face's own
// proportions, centred, so the space left over is the same on both sides.
QRect FaceRect(const QRect &slot, double aspect = FaceAspect);

// The outer geometry of a window, in twips, read back after every change.
class WindowGeometry {
public:
    virtual ~WindowGeometry() = default;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetLeft(int twips) = 0;
    virtual void SetTop(int twips) = 0;
    virtual void SetWidth(int twips) = 0;
    virtual void SetHeight(int twips) = 0;
};

// Docks a window as a strip along the work area: at the right edge from the top
// for the vertical layouts, along the top from the left for the horizontal ones.
// Its thickness follows the full deck's grid, whatever the deck, and the strip
// ends where its last card ends: full length for the full deck, shorter for a
// smaller one. The frame (twips) is what the window manager adds to the client.
void DockWindow(WindowGeometry &window, const GridShape &shape, const QRect &workArea, const QMargins &frame = {});
inline void DockWindow(WindowGeometry &window, CardLayout cardLayout, const QRect &workArea, bool countsBand = false)
{
    DockWindow(window, GridShape{cardLayout, countsBand}, workArea);
}

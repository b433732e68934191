#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

// Layout numbers: 0 Vertical (4 x 15), 1 Narrow Vertical (2 x 28),
// 2 Horizontal (15 x 4), 3 Narrow Horizontal (28 x 2).
inline constexpr int LayoutCount = 4;

// Everything laid out in the grid: the card groups, then the two menu pictures.
enum class PictureGroup { Spades, Hearts, Diamonds, Clubs, Jokers, MenuPictures };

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

// Sets the grid for a layout; a layout outside 0..3 changes nothing.
void SetGridSize(LayoutMetrics &m, int cardLayout);
// Cells, gaps and picture size for a client area in twips.
void ComputeCellMetrics(LayoutMetrics &m, double clientWidth, double clientHeight);

// (column, row) of a picture in a layout; none for a layout outside 0..3.
std::optional<QPoint> PictureCell(int cardLayout, PictureGroup group, int index);
// The picture's rectangle in twips for a cell.
QRect CellRect(const LayoutMetrics &m, QPoint cell);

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

// Docks a window as a strip along the work area: full height at the right edge
// for the vertical layouts, full width along the top for the horizontal ones.
void DockWindow(WindowGeometry &window, int cardLayout, const QRect &workArea);

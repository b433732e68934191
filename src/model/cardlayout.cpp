#include "model/cardlayout.h"

#include <cmath>

namespace {
struct Grid {
    int columns;
    int rows;
};
constexpr Grid Grids[LayoutCount] = {{4, 15}, {2, 28}, {15, 4}, {28, 2}};
} // namespace

void SetGridSize(LayoutMetrics &m, int cardLayout)
{
    if (cardLayout < 0 || cardLayout >= LayoutCount)
        return;
    m.GridColumns = Grids[cardLayout].columns;
    m.GridRows = Grids[cardLayout].rows;
}

void ComputeCellMetrics(LayoutMetrics &m, double clientWidth, double clientHeight)
{
    const int width = static_cast<int>(std::nearbyint(clientWidth));
    const int height = static_cast<int>(std::nearbyint(clientHeight));
    m.CellWidth = m.GridColumns > 0 ? width / m.GridColumns : 0;
    m.CellHeight = m.GridRows > 0 ? height / m.GridRows : 0;
    m.GapX = m.CellWidth / 10;
    m.GapY = m.CellHeight / 10;
    m.CardHeight = 9 * m.CellHeight / 10;
    m.CardWidth = 9 * m.CellWidth / 10;
}

std::optional<QPoint> PictureCell(int cardLayout, PictureGroup group, int i)
{
    switch (cardLayout) {
    case 0:
        switch (group) {
        case PictureGroup::Spades:
            return QPoint(0, i);
        case PictureGroup::Diamonds:
            return QPoint(1, i);
        case PictureGroup::Clubs:
            return QPoint(2, i);
        case PictureGroup::Hearts:
            return QPoint(3, i);
        case PictureGroup::Jokers:
            return QPoint(1 + i, 13);
        case PictureGroup::MenuPictures:
            return QPoint(1 + i, 14);
        }
        break;
    case 1:
        switch (group) {
        case PictureGroup::Spades:
            return QPoint(0, i);
        case PictureGroup::Diamonds:
            return QPoint(0, i + 13);
        case PictureGroup::Clubs:
            return QPoint(1, i + 13);
        case PictureGroup::Hearts:
            return QPoint(1, i);
        case PictureGroup::Jokers:
            return QPoint(i, 26);
        case PictureGroup::MenuPictures:
            return QPoint(i, 27);
        }
        break;
    case 2:
    case 3: {
        // The horizontal layouts are the vertical ones turned on their side.
        const std::optional<QPoint> cell = PictureCell(cardLayout - 2, group, i);
        return cell ? std::optional<QPoint>(cell->transposed()) : std::nullopt;
    }
    }
    return std::nullopt;
}

QRect CellRect(const LayoutMetrics &m, QPoint cell)
{
    const int c = cell.x();
    const int r = cell.y();
    return QRect((c + 1) * m.GapX + c * m.CardWidth, (r + 1) * m.GapY + r * m.CardHeight, m.CardWidth, m.CardHeight);
}

void DockWindow(WindowGeometry &w, int cardLayout, const QRect &workArea)
{
    switch (cardLayout) {
    case 0:
    case 1:
        w.SetHeight(workArea.height());
        w.SetWidth(
            static_cast<int>(std::floor(w.Height() / (cardLayout == 0 ? 15.0 : 28.0) * (cardLayout == 0 ? 4.0 : 3.0))));
        w.SetTop(workArea.y());
        w.SetLeft(workArea.width() - w.Width());
        break;
    case 2:
    case 3:
        w.SetWidth(workArea.width());
        w.SetHeight(
            static_cast<int>(std::floor(w.Width() / (cardLayout == 2 ? 15.0 : 28.0) * (cardLayout == 2 ? 4.0 : 2.5))));
        w.SetTop(workArea.y());
        w.SetLeft(workArea.x());
        break;
    default:
        break;
    }
}

#pragma once

#include "model/cardlayout.h"

#include <QSize>
#include <array>

class CardImage;
class DeckView;
class QWidget;

// Lays the 54 cards and the two menu pictures of a window out in its grid.
class DeckLayout {
public:
    DeckLayout(DeckView &deck, std::array<CardImage *, 2> menuImages);

    // A full pass for the layout and the window's client size in twips.
    void ApplyLayout(int cardLayout, QSizeF clientTwips);
    // Places the pictures again with the metrics of the last pass.
    void PositionCardImages(int cardLayout);

    const LayoutMetrics &metrics() const { return m_metrics; }

private:
    void HideCardImages();
    void SizeCardImages();
    void ShowCardImages();
    template <typename F> void forEachPicture(F f) const;

    DeckView &m_deck;
    std::array<CardImage *, 2> m_menu;
    LayoutMetrics m_metrics;
};

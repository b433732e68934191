#pragma once

#include "model/layout/cardlayout.h"

#include <QSize>
#include <array>

class CardImage;
class CardsLeftView;
class DeckView;
class PlayPanel;
class QWidget;

// The layout the settings choose; a number that names none is the vertical layout.
CardLayout ChosenLayout();

// Lays the 54 cards, the two menu pictures and, when shown, the counts of
// cards left of a window out in its grid.
class DeckLayout {
public:
    DeckLayout(DeckView &deck, std::array<CardImage *, 2> menuImages, CardsLeftView *counts = nullptr);

    // Whether the grid has the band of the counts.
    bool hasCountsBand() const;
    // What the grid holds for a layout now.
    GridShape shape(CardLayout cardLayout) const;

    // A full pass for the layout and the window's client size in twips.
    void layOut(CardLayout cardLayout, QSizeF clientTwips);
    // Shows the pictures, from now on: the window shows them once it is itself shown
    // (see DeckView::nameCards).
    void showPictures();
    // Places the pictures again with the metrics of the last pass.
    void placePictures(CardLayout cardLayout);

    const LayoutMetrics &metrics() const { return m_metrics; }

    // The play panel, given its lines at the grid's end while shown.
    void setPanel(PlayPanel *panel, bool shown);
    bool hasPanel() const { return m_panel && m_panelShown; }

private:
    void SizeCardImages();
    void ShowCardImages();
    template <typename F> void forEachPicture(F f) const;

    DeckView &m_deck;
    std::array<CardImage *, 2> m_menu;
    CardsLeftView *m_counts;
    LayoutMetrics m_metrics;
    bool m_picturesShown = false;
    PlayPanel *m_panel = nullptr;
    bool m_panelShown = false;
};

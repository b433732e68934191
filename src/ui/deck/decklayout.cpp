#include "ui/deck/decklayout.h"

#include "model/settings/settingstable.h"
#include "platform/desktop/screens.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/cardsleftview.h"
#include "ui/deck/deckview.h"
#include "ui/play/playpanel.h"

#include <QLabel>

DeckLayout::DeckLayout(DeckView &deck, std::array<CardImage *, 2> menuImages, CardsLeftView *counts)
    : m_deck(deck)
    , m_menu(menuImages)
    , m_counts(counts)
{
}

bool DeckLayout::hasCountsBand() const
{
    return m_counts && m_counts->isShown();
}

CardLayout ChosenLayout()
{
    return CardLayoutFromNumber(Settings().CardLayout).value_or(CardLayout::Vertical);
}

GridShape DeckLayout::shape(CardLayout cardLayout) const
{
    return GridShape{cardLayout, hasCountsBand(), m_deck.deck(), hasPanel() ? PlayPanelLines(cardLayout) : 0};
}

void DeckLayout::setPanel(PlayPanel *panel, bool shown)
{
    m_panel = panel;
    m_panelShown = shown;
    ShowCardImages();
}

// Suits by rank first, then the jokers, then the menu pictures.
template <typename F> void DeckLayout::forEachPicture(F f) const
{
    for (int i = 0; i < 13; ++i) {
        f(PictureGroup::Spades, i, m_deck.card(CardGroup::Spades, i));
        f(PictureGroup::Hearts, i, m_deck.card(CardGroup::Hearts, i));
        f(PictureGroup::Diamonds, i, m_deck.card(CardGroup::Diamonds, i));
        f(PictureGroup::Clubs, i, m_deck.card(CardGroup::Clubs, i));
    }
    for (int i = 0; i < 2; ++i)
        f(PictureGroup::Jokers, i, m_deck.card(CardGroup::Jokers, i));
    for (int i = 0; i < 2; ++i)
        f(PictureGroup::MenuPictures, i, m_menu[i]);
}

void DeckLayout::layOut(CardLayout cardLayout, QSizeF clientTwips)
{
    SetGridSize(m_metrics, shape(cardLayout));
    ComputeCellMetrics(m_metrics, clientTwips.width(), clientTwips.height());
    SizeCardImages();
    placePictures(cardLayout);
    m_deck.refreshFaces();
    ShowCardImages();
}

void DeckLayout::showPictures()
{
    m_picturesShown = true;
    ShowCardImages();
}

// Cards the deck does not hold stay hidden. The others are not hidden while the
// grid is laid out: nothing is drawn before the event loop runs again, and each
// hide and show would be told to screen readers.
void DeckLayout::ShowCardImages()
{
    if (!m_picturesShown)
        return;
    if (m_panel)
        m_panel->setVisible(m_panelShown);
    const int deck = m_deck.deck();
    forEachPicture([deck](PictureGroup group, int i, CardImage *image) {
        image->setVisible(group == PictureGroup::MenuPictures || InDeck({static_cast<CardGroup>(group), i}, deck));
    });
}

void DeckLayout::SizeCardImages()
{
    if (m_counts)
        m_counts->fitTo(QSize(PixelsFromTwipsX(m_metrics.CardWidth), PixelsFromTwipsY(m_metrics.CardHeight)));
}

void DeckLayout::placePictures(CardLayout cardLayout)
{
    // A picture is its face: clicks, the focus frame and screen readers' extents
    // cover the face, not the cell around it.
    forEachPicture([&](PictureGroup group, int i, CardImage *image) {
        if (const std::optional<QPoint> cell = PictureCell(shape(cardLayout), group, i))
            image->setGeometry(FaceRect(PixelsFromTwips(CellRect(m_metrics, *cell))));
    });
    if (hasPanel()) {
        m_panel->setGeometry(PixelsFromTwips(PanelRect(m_metrics, shape(cardLayout))));
        m_panel->fitToCell(PixelsFromTwipsY(m_metrics.CellHeight));
    }
    if (!hasCountsBand())
        return;
    for (CardGroup group : AllCardGroups) {
        if (const std::optional<QPoint> cell = CountCell(shape(cardLayout), PictureGroupOf(group))) {
            m_counts->count(group)->move(PixelsFromTwips(CellRect(m_metrics, *cell)).topLeft());
        }
    }
}

#include "ui/decklayout.h"

#include "platform/screens.h"
#include "ui/cardimage.h"
#include "ui/deckview.h"

DeckLayout::DeckLayout(DeckView &deck, std::array<CardImage *, 2> menuImages)
    : m_deck(deck)
    , m_menu(menuImages)
{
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

void DeckLayout::ApplyLayout(int cardLayout, QSizeF clientTwips)
{
    HideCardImages();
    SetGridSize(m_metrics, cardLayout);
    ComputeCellMetrics(m_metrics, clientTwips.width(), clientTwips.height());
    SizeCardImages();
    PositionCardImages(cardLayout);
    m_deck.RefreshCardPictures();
    ShowCardImages();
}

void DeckLayout::HideCardImages()
{
    forEachPicture([](PictureGroup, int, CardImage *image) { image->setVisible(false); });
}

void DeckLayout::ShowCardImages()
{
    forEachPicture([](PictureGroup, int, CardImage *image) { image->setVisible(true); });
}

void DeckLayout::SizeCardImages()
{
    const QSize size(PixelsFromTwipsX(m_metrics.CardWidth), PixelsFromTwipsY(m_metrics.CardHeight));
    forEachPicture([size](PictureGroup, int, CardImage *image) { image->resize(size); });
}

void DeckLayout::PositionCardImages(int cardLayout)
{
    forEachPicture([&](PictureGroup group, int i, CardImage *image) {
        if (const std::optional<QPoint> cell = PictureCell(cardLayout, group, i)) {
            const QRect twips = CellRect(m_metrics, *cell);
            image->move(PixelsFromTwipsX(twips.x()), PixelsFromTwipsY(twips.y()));
        }
    });
}

#include "ui/deckview.h"
#include "ui/cardimage.h"
#include "ui/picturesets.h"

DeckView::DeckView(QWidget *window)
    : QObject(window)
{
    for (CardGroup group : AllCardGroups) {
        for (int i = 0; i < GroupSize(group); ++i) {
            auto *image = new CardImage(window);
            image->setObjectName(QStringLiteral("%1(%2)").arg(GroupName(group)).arg(i));
            image->setAccessibleName(CardDisplayName(group, i));
            image->setTag(MakeCardTag(CardCode(group, i), CardState::Normal));
            image->resize(36, 29);
            connect(image, &CardImage::released, this,
                    [this, group, i](Qt::MouseButton button) { emit cardReleased(group, i, button); });
            m_cards[static_cast<int>(group)][i] = image;
        }
    }
}

CardImage *DeckView::card(CardGroup group, int index) const
{
    return m_cards[static_cast<int>(group)][index];
}

void DeckView::showPicture(CardImage *image, QChar state) const
{
    if (state == QLatin1Char('0') || state == QLatin1Char('1'))
        image->setPicture(CardPicture(state.digitValue(), TagCode(image->tag())));
    else
        image->setPicture(QPixmap());
}

void DeckView::ApplyCardState(CardGroup group, int index, CardState state)
{
    CardImage *image = card(group, index);
    const QString code = TagCode(image->tag());
    showPicture(image, StateDigit(state));
    image->setTag(MakeCardTag(code, state));
}

void DeckView::RefreshCardPictures()
{
    for (int i = 0; i < 13; ++i)
        for (CardGroup group : {CardGroup::Spades, CardGroup::Hearts, CardGroup::Diamonds, CardGroup::Clubs})
            showPicture(card(group, i), TagState(card(group, i)->tag()));
    for (int i = 0; i < 2; ++i)
        showPicture(card(CardGroup::Jokers, i), TagState(card(CardGroup::Jokers, i)->tag()));
}

void DeckView::ApplyGroupState(CardGroup group, CardState state)
{
    for (int i = 0; i < GroupSize(group); ++i)
        ApplyCardState(group, i, state);
}

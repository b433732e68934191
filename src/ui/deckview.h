#pragma once

#include "model/cardmodel.h"

#include <QObject>
#include <array>

class CardImage;
class QWidget;

// The 54 card images of the main window in their five groups. A card's state
// lives only in its tag; these are the operations that change and redraw it.
class DeckView : public QObject {
    Q_OBJECT

public:
    explicit DeckView(QWidget *window);

    CardImage *card(CardGroup group, int index) const;

    // Sets the card's picture for the state and writes its tag.
    void ApplyCardState(CardGroup group, int index, CardState state);
    // Gives every card the picture its tag calls for, changing no tag.
    void RefreshCardPictures();
    // Puts a whole group into one state.
    void ApplyGroupState(CardGroup group, CardState state);

    template <typename F> void forEachCard(F f) const
    {
        for (CardGroup group : AllCardGroups)
            for (int i = 0; i < GroupSize(group); ++i)
                f(group, i, card(group, i));
    }

signals:
    // A mouse button was released over a card.
    void cardReleased(CardGroup group, int index, Qt::MouseButton button);

private:
    void showPicture(CardImage *image, QChar state) const;

    std::array<std::array<CardImage *, 13>, 5> m_cards{};
};

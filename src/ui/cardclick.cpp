#include "ui/cardclick.h"
#include "ui/cardimage.h"
#include "ui/deckview.h"
#include "platform/soundeffects.h"

void CardMouseUp(DeckView &deck, CardGroup group, int index, Qt::MouseButton button)
{
    const QChar state = TagState(deck.card(group, index)->tag());
    if (const std::optional<CardState> next = StateAfterRelease(state, button))
        deck.ApplyCardState(group, index, *next);
    PlaySoundEffect(SoundCard);
}

/*
 * Moves a released card to its next state, read from the state letter in its tag, and sounds the
 * card effect even when nothing changes.
 */
#include "cards/cardclick.h"
#include "cards/cardimage.h"
#include "cards/deck.h"
#include "sound/soundeffects.h"

void CardMouseUp(Deck &deck, CardGroup group, int index, Qt::MouseButton button)
{
    const QChar state = TagState(deck.card(group, index)->tag());
    if (const std::optional<CardState> next = StateAfterRelease(state, button))
        deck.ApplyCardState(group, index, *next);
    PlaySoundEffect(SoundCard);
}

/*
 * Sets a card group's state on the deck view with the group sound; the all-groups form repeats it,
 * sounding once per group.
 */
#include "ui/suitcommands.h"
#include "ui/deckview.h"
#include "platform/soundeffects.h"

void RunGroupCommand(DeckView &deck, CardGroup group, CardState state)
{
    deck.ApplyGroupState(group, state);
    PlaySoundEffect(SoundGroup);
}

void RunAllGroupsCommand(DeckView &deck, CardState state)
{
    for (CardGroup group : AllCardGroups)
        RunGroupCommand(deck, group, state);
}

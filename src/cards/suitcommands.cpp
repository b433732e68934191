/*
 * Applies a state to one group with one group sound, or to each group of AllCardGroups with one
 * sound per group.
 */
#include "cards/suitcommands.h"
#include "cards/deck.h"
#include "sound/soundeffects.h"

void RunGroupCommand(Deck &deck, CardGroup group, CardState state)
{
    deck.ApplyGroupState(group, state);
    PlaySoundEffect(SoundGroup);
}

void RunAllGroupsCommand(Deck &deck, CardState state)
{
    for (CardGroup group : AllCardGroups)
        RunGroupCommand(deck, group, state);
}

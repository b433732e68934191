#pragma once

#include "cards/cardmodel.h"

class Deck;

// The card menu's commands: reset, clear or mark one group, sounding the group
// effect once; the "all" commands run the five group commands in turn.
void RunGroupCommand(Deck &deck, CardGroup group, CardState state);
void RunAllGroupsCommand(Deck &deck, CardState state);

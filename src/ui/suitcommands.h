#pragma once

#include "model/cardmodel.h"

class DeckView;

// The card menu's commands: reset, clear or mark one group, sounding the group
// effect once; the "all" commands run the five group commands in turn.
void RunGroupCommand(DeckView &deck, CardGroup group, CardState state);
void RunAllGroupsCommand(DeckView &deck, CardState state);

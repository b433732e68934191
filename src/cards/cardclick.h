#pragma once

#include "cards/cardmodel.h"

class Deck;

// A mouse button released over a card: left clears or restores it, right marks
// or restores it; every release sounds the card effect.
void CardMouseUp(Deck &deck, CardGroup group, int index, Qt::MouseButton button);

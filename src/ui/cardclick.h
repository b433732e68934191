#pragma once

#include "model/cardmodel.h"

class DeckView;

// A mouse button released over a card: left clears or restores it, right marks
// or restores it; every release sounds the card effect.
void CardMouseUp(DeckView &deck, CardGroup group, int index, Qt::MouseButton button);

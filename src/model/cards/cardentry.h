#pragma once

#include "model/cards/cardmodel.h"

#include <QString>
#include <QStringView>

#include <optional>

// A card's code as a player types it, in any case: the rank (A, 2 to 10, J, Q,
// K; T also means ten) then the suit (S, H, D, C); BJ and SJ for the jokers.
std::optional<CardId> CardFromCode(QStringView code);

// Collects typed keys into a card code.
class CardCodeEntry {
public:
    // Takes one typed character. Returns the card once its code is complete;
    // drops the text when it can no longer become a code.
    std::optional<CardId> type(QChar key);
    // The code typed so far.
    const QString &pending() const { return m_pending; }
    void clear() { m_pending.clear(); }

private:
    QString m_pending;
};

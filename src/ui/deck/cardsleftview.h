#pragma once

#include "model/hand/cardtracker.h"

#include <QObject>
#include <array>

class QLabel;
class QWidget;

// How many cards of each group are still in play, one count per group in the
// strip's grid; shown when the player asks for them (View > Cards Left).
class CardsLeftView : public QObject {
    Q_OBJECT

public:
    CardsLeftView(QWidget *window, const CardTracker &cards);

    QLabel *count(CardGroup group) const { return m_counts[static_cast<int>(group)]; }

    // Counts and names the groups, and shows the counts if asked: once the window
    // is shown, as the cards' names (see DeckView::nameCards).
    void start();

    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    // Sizes the counts' text to the cells they stand in.
    void fitTo(QSize cell);
    // Counts and names every group again, as the faces shown change.
    void refreshAll();

private:
    void refresh(CardGroup group);

    const CardTracker &m_cards;
    std::array<QLabel *, AllCardGroups.size()> m_counts{};
    bool m_shown = false;
    bool m_started = false;
};

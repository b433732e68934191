#pragma once

#include "model/games/gamerules.h"

#include <QObject>

class CardTracker;
class QAction;
class QActionGroup;
class QMenu;
class QWidget;
struct MainMenus;

// The game's commands in the strip's menus: the game and the user's seat in
// the main menu, the Play Panel and Holders switches in View, and in the card
// menu the new hand, the first lead, trumps, contract, dummy, declarer, skat and the record. They
// show what the hand is and offer only what fits the game.
class PlayMenus : public QObject {
    Q_OBJECT

public:
    PlayMenus(QWidget *window, const MainMenus &menus, CardTracker &cards);

    QMenu *gameMenu = nullptr;
    QMenu *seatMenu = nullptr;
    QAction *playPanelAction = nullptr;
    QAction *holdersAction = nullptr;
    QAction *newHandAction = nullptr;
    QMenu *firstLeadMenu = nullptr;
    QMenu *trumpsMenu = nullptr;
    QAction *contractAction = nullptr;
    QAction *dummyCardsAction = nullptr;
    QMenu *declarerMenu = nullptr;
    QAction *skatCardsAction = nullptr;
    QAction *aloneAction = nullptr;
    QAction *saveHandAction = nullptr;
    QAction *copyHandAction = nullptr;

    // Asks for the contract; one that is none gets a message and changes nothing.
    void askContract();
    void askSkatCards();
    // Dummy's thirteen cards, or those still in its hand, as typed codes.
    void askDummyCards();

signals:
    void saveHandRequested();
    void copyHandRequested();

private:
    void follow();
    void buildSeatMenus();
    QMenu *seatSubmenu(QMenu *menu, int checked, bool enabled, void (PlayMenus::*choose)(int));
    void chooseMySeat(int seat);
    void chooseFirstLead(int seat);
    void chooseDeclarer(int seat);
    void change(const std::function<void(struct HandRecord &)> &edit, const QString &stepName);
    void buildTrumpsMenu();

    QWidget *m_window;
    CardTracker &m_cards;
    QList<QAction *> m_gameActions;
};

#pragma once

#include "model/cards/cardmodel.h"

#include <array>

class QAction;
class QMenu;
class QWidget;

// The main window's two hidden menus, shown only as popups from the menu
// pictures. Captions are string ids until the window is localised.
struct MainMenus {
    QMenu *mainMenu = nullptr;
    QMenu *fileMenu = nullptr;
    QAction *exitAction = nullptr;
    QMenu *viewMenu = nullptr;
    QAction *alwaysOnTopAction = nullptr;
    QAction *cardsLeftAction = nullptr;
    QAction *webSiteAction = nullptr;
    QAction *splashAction = nullptr;
    QMenu *helpMenu = nullptr;
    QAction *helpContentsAction = nullptr;
    QAction *aboutAction = nullptr;
    QAction *licenceAction = nullptr;
    QAction *tipsAction = nullptr;
    QAction *optionsAction = nullptr;

    QMenu *cardMenu = nullptr;
    // "&Reset", "&Clear", "&Mark".
    std::array<QMenu *, 3> cardSubmenus{};
    // Per submenu: All, then Spades, Hearts, Diamonds, Clubs, Jokers.
    std::array<std::array<QAction *, 6>, 3> cardItems{};
};

// The card menu's submenus in order, with the state each one sets.
inline constexpr std::array<CardState, 3> CardMenuStates{CardState::Normal, CardState::Cleared, CardState::Marked};
// The groups of items 1..5 of each card submenu.
inline constexpr std::array<CardGroup, 5> CardMenuGroups{CardGroup::Spades, CardGroup::Hearts, CardGroup::Diamonds,
                                                         CardGroup::Clubs, CardGroup::Jokers};

MainMenus BuildMainMenus(QWidget *window);

#pragma once

#include "cards/cardmodel.h"

#include <array>

class QAction;
class QMenu;
class QWidget;

// The main window's two hidden menus, shown only as popups from the menu
// pictures. Captions are string ids until the window is localised.
struct MainMenus {
    QMenu *MnuMenu = nullptr;
    QMenu *MnuFile = nullptr;
    QAction *mnuFileExit = nullptr;
    QMenu *mnuView = nullptr;
    QAction *MnuAlwaysOnTop = nullptr;
    QAction *mnuViewWebBrowser = nullptr;
    QAction *MnuSplash = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpContents = nullptr;
    QAction *mnuHelpAbout = nullptr;
    QAction *MnuEula = nullptr;
    QAction *MnuTips = nullptr;
    QAction *mnuViewOptions = nullptr;

    QMenu *MnuCards = nullptr;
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

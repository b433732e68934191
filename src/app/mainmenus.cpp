/*
 * Builds the main window's two popup menu trees. Each menu and action gets an object name and a
 * string-id caption for later localisation, and all of their pointers are returned in a MainMenus.
 * The main menu holds File, View and Help submenus and the options item. The card menu holds three
 * submenus of six items each.
 */
#include "app/mainmenus.h"

#include <QMenu>

namespace {
QAction *Item(QMenu *menu, const char *name, const char *captionId)
{
    QAction *action = menu->addAction(QString::fromLatin1(captionId));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Each menu is owned by the window, so it is deleted with the window; a null parent leaves the
// menu as a top-level popup.
QMenu *Submenu(QWidget *owner, QMenu *parent, const char *name, const char *captionId)
{
    auto *menu = new QMenu(QString::fromLatin1(captionId), owner);
    menu->setObjectName(QString::fromLatin1(name));
    if (parent)
        parent->addMenu(menu);
    return menu;
}
} // namespace

MainMenus BuildMainMenus(QWidget *window)
{
    MainMenus m;
    m.MnuMenu = Submenu(window, nullptr, "MnuMenu", "168");
    m.MnuFile = Submenu(window, m.MnuMenu, "MnuFile", "169");
    m.mnuFileExit = Item(m.MnuFile, "mnuFileExit", "170");
    m.mnuView = Submenu(window, m.MnuMenu, "mnuView", "171");
    m.MnuAlwaysOnTop = Item(m.mnuView, "MnuAlwaysOnTop", "172");
    m.MnuAlwaysOnTop->setCheckable(true);
    m.mnuViewWebBrowser = Item(m.mnuView, "mnuViewWebBrowser", "174");
    m.MnuSplash = Item(m.mnuView, "MnuSplash", "175");
    m.mnuHelp = Submenu(window, m.MnuMenu, "mnuHelp", "176");
    m.mnuHelpContents = Item(m.mnuHelp, "mnuHelpContents", "177");
    // The separators are named as well, so every entry in the tree can be found by name.
    m.mnuHelp->addSeparator()->setObjectName(QStringLiteral("mnuHelpBar0"));
    m.mnuHelpAbout = Item(m.mnuHelp, "mnuHelpAbout", "178");
    m.mnuHelp->addSeparator()->setObjectName(QStringLiteral("mnuHelpBar1"));
    m.MnuEula = Item(m.mnuHelp, "MnuEula", "179");
    m.MnuTips = Item(m.mnuHelp, "MnuTips", "180");
    m.mnuViewOptions = Item(m.MnuMenu, "mnuViewOptions", "173");

    m.MnuCards = Submenu(window, nullptr, "MnuCards", "Card Options");
    const char *const submenuNames[3] = {"MnuSet", "MnuClear", "MnuMark"};
    const char *const submenuIds[3] = {"205", "206", "207"};
    const char *const groupNames[6] = {"All", "Spades", "Hearts", "Diamonds", "Clubs", "Jokers"};
    const char *const groupIds[6] = {"208", "209", "210", "211", "212", "215"};
    // Item names join the submenu and group names; for example, s 1 and g 2 give MnuClearHearts
    // with caption id 210.
    for (int s = 0; s < 3; ++s) {
        m.cardSubmenus[s] = Submenu(window, m.MnuCards, submenuNames[s], submenuIds[s]);
        for (int g = 0; g < 6; ++g) {
            // The joined name lives in a QByteArray, so constData stays valid for the Item call.
            const QByteArray name = QByteArray(submenuNames[s]) + groupNames[g];
            m.cardItems[s][g] = Item(m.cardSubmenus[s], name.constData(), groupIds[g]);
        }
    }
    return m;
}

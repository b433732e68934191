#include "ui/common/mainmenus.h"

#include <QMenu>

namespace {
QAction *Item(QMenu *menu, const char *name, const char *captionId)
{
    QAction *action = menu->addAction(QString::fromLatin1(captionId));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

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
    m.mainMenu = Submenu(window, nullptr, "mainMenu", "168");
    m.fileMenu = Submenu(window, m.mainMenu, "fileMenu", "169");
    m.exitAction = Item(m.fileMenu, "exitAction", "170");
    m.viewMenu = Submenu(window, m.mainMenu, "viewMenu", "171");
    m.alwaysOnTopAction = Item(m.viewMenu, "alwaysOnTopAction", "172");
    m.alwaysOnTopAction->setCheckable(true);
    m.cardsLeftAction = Item(m.viewMenu, "cardsLeftAction", "224");
    m.cardsLeftAction->setCheckable(true);
    m.webSiteAction = Item(m.viewMenu, "webSiteAction", "174");
    m.splashAction = Item(m.viewMenu, "splashAction", "175");
    m.helpMenu = Submenu(window, m.mainMenu, "helpMenu", "176");
    m.helpContentsAction = Item(m.helpMenu, "helpContentsAction", "177");
    m.helpMenu->addSeparator()->setObjectName(QStringLiteral("helpSeparator0"));
    m.aboutAction = Item(m.helpMenu, "aboutAction", "178");
    m.helpMenu->addSeparator()->setObjectName(QStringLiteral("helpSeparator1"));
    m.licenceAction = Item(m.helpMenu, "licenceAction", "179");
    m.tipsAction = Item(m.helpMenu, "tipsAction", "180");
    m.optionsAction = Item(m.mainMenu, "optionsAction", "173");

    m.cardMenu = Submenu(window, nullptr, "cardMenu", "Card Options");
    const char *const submenuNames[3] = {"reset", "clear", "mark"};
    const char *const submenuIds[3] = {"205", "206", "207"};
    const char *const groupNames[6] = {"All", "Spades", "Hearts", "Diamonds", "Clubs", "Jokers"};
    const char *const groupIds[6] = {"208", "209", "210", "211", "212", "215"};
    for (int s = 0; s < 3; ++s) {
        m.cardSubmenus[s] =
            Submenu(window, m.cardMenu, (QByteArray(submenuNames[s]) + "Menu").constData(), submenuIds[s]);
        for (int g = 0; g < 6; ++g) {
            const QByteArray name = QByteArray(submenuNames[s]) + groupNames[g];
            m.cardItems[s][g] = Item(m.cardSubmenus[s], name.constData(), groupIds[g]);
        }
    }
    return m;
}

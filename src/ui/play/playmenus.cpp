/*
 * Builds the game's menus into the window's existing menus and keeps them in step with the hand.
 * The constructor creates each menu and action once, wires it to a setting or a hand edit, and
 * calls follow. follow runs again on every handChanged and on four settings, refreshing checks,
 * visibility and enablement and rebuilding the seat and trumps submenus. Every hand edit goes
 * through change, which edits a copy of the hand and passes it to CardTracker::changeHand with a
 * step name, so the menus update only through handChanged. The ask functions read typed text,
 * check it and show a message instead of changing the hand when it fails.
 */
#include "ui/play/playmenus.h"

#include "model/cards/cardentry.h"
#include "model/hand/cardtracker.h"
#include "model/games/playtexts.h"
#include "model/settings/settingstable.h"
#include "model/text/stringtable.h"
#include "platform/sound/soundeffects.h"
#include "ui/common/mainmenus.h"
#include "ui/common/secondarywindow.h"

#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QRegularExpression>

#include <algorithm>

namespace {
// The object name lets findChild reach the menu; the caption comes from the string table.
QMenu *NewMenu(QWidget *owner, const char *name, TextId caption)
{
    auto *menu = new QMenu(ResString(caption), owner);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction *NewAction(QObject *owner, const char *name, TextId caption)
{
    auto *action = new QAction(ResString(caption), owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
} // namespace

PlayMenus::PlayMenus(QWidget *window, const MainMenus &menus, CardTracker &cards)
    : QObject(window)
    , m_window(window)
    , m_cards(cards)
{
    gameMenu = NewMenu(window, "gameMenu", TextId::GameMenu);
    // The exclusive group keeps one game checked. Triggering only writes the Game setting; follow
    // sets the check from the hand.
    auto *games = new QActionGroup(this);
    for (Game game : AllGames) {
        QAction *action = gameMenu->addAction(ResString(RulesOf(game).caption));
        action->setObjectName(QStringLiteral("game") + GameWords()[static_cast<int>(game)]);
        action->setCheckable(true);
        games->addAction(action);
        connect(action, &QAction::triggered, this, [game] { SetSetting(&SettingValues::Game, static_cast<int>(game)); });
        // follow indexes this list by the Game value, so AllGames must list the games in the order
        // of their values from 0.
        m_gameActions.append(action);
    }
    gameMenu->addSeparator();
    seatMenu = NewMenu(window, "seatMenu", TextId::MySeatMenu);
    gameMenu->addMenu(seatMenu);
    menus.mainMenu->insertMenu(menus.optionsAction, gameMenu);

    playPanelAction = NewAction(window, "playPanelAction", TextId::PlayPanelItem);
    playPanelAction->setCheckable(true);
    menus.viewMenu->insertAction(menus.webSiteAction, playPanelAction);
    connect(playPanelAction, &QAction::triggered, this,
            [](bool checked) { SetSetting(&SettingValues::ShowPlayPanel, checked ? 1 : 0); });
    holdersAction = NewAction(window, "holdersAction", TextId::HoldersItem);
    holdersAction->setCheckable(true);
    menus.viewMenu->insertAction(menus.webSiteAction, holdersAction);
    connect(holdersAction, &QAction::triggered, this,
            [](bool checked) { SetSetting(&SettingValues::ShowHolders, checked ? 1 : 0); });

    QMenu *card = menus.cardMenu;
    card->addSeparator();
    newHandAction = NewAction(window, "newHandAction", TextId::NewHandItem);
    newHandAction->setShortcut(QKeySequence::New);
    card->addAction(newHandAction);
    connect(newHandAction, &QAction::triggered, this, [this] {
        m_cards.newHand(PlainCaption(newHandAction->text()));
        PlaySoundEffect(SoundEffect::Group);
    });
    firstLeadMenu = NewMenu(window, "firstLeadMenu", TextId::FirstLeadMenu);
    card->addMenu(firstLeadMenu);
    trumpsMenu = NewMenu(window, "trumpsMenu", TextId::TrumpsMenu);
    card->addMenu(trumpsMenu);
    contractAction = NewAction(window, "contractAction", TextId::ContractItem);
    card->addAction(contractAction);
    connect(contractAction, &QAction::triggered, this, &PlayMenus::askContract);
    dummyCardsAction = NewAction(window, "dummyCardsAction", TextId::DummyCardsItem);
    card->addAction(dummyCardsAction);
    connect(dummyCardsAction, &QAction::triggered, this, &PlayMenus::askDummyCards);
    declarerMenu = NewMenu(window, "declarerMenu", TextId::DeclarerMenu);
    card->addMenu(declarerMenu);
    skatCardsAction = NewAction(window, "skatCardsAction", TextId::SkatCardsItem);
    card->addAction(skatCardsAction);
    connect(skatCardsAction, &QAction::triggered, this, &PlayMenus::askSkatCards);
    aloneAction = NewAction(window, "aloneAction", TextId::AloneItem);
    aloneAction->setCheckable(true);
    card->addAction(aloneAction);
    connect(aloneAction, &QAction::triggered, this, [this](bool alone) {
        // The triggered flag is the new checked state, written into the hand's alone field.
        change([alone](HandRecord &h) { h.alone = alone; }, PlainCaption(aloneAction->text()));
    });
    card->addSeparator();
    saveHandAction = NewAction(window, "saveHandAction", TextId::SaveHandItem);
    saveHandAction->setShortcut(QKeySequence::Save);
    card->addAction(saveHandAction);
    connect(saveHandAction, &QAction::triggered, this, &PlayMenus::saveHandRequested);
    copyHandAction = NewAction(window, "copyHandAction", TextId::CopyHandItem);
    card->addAction(copyHandAction);
    connect(copyHandAction, &QAction::triggered, this, &PlayMenus::copyHandRequested);
    // Their keys work while the strip is active, as undo's do.
    window->addAction(newHandAction);
    window->addAction(saveHandAction);

    // Any change of hand, including one made through these menus, reaches follow, so the triggered
    // handlers never refresh the menus themselves.
    connect(&m_cards, &CardTracker::handChanged, this, &PlayMenus::follow);
    connect(&ProgramSettings::instance(), &ProgramSettings::changed, this, [this](const SettingDef &setting) {
        // Only these four settings rebuild the menus; any other setting change is ignored.
        if (setting.is(&SettingValues::ShowPlayPanel) || setting.is(&SettingValues::MySeat)
            || setting.is(&SettingValues::ShowHolders) || setting.is(&SettingValues::GermanSuits))
            follow();
    });
    // Run once here so the menus match the hand before any signal arrives.
    follow();
}

// The menus show the hand as it is: its game, seats, trumps, and what can change now.
void PlayMenus::follow()
{
    const HandRecord &hand = m_cards.hand();
    const Game game = hand.game;
    for (Game each : AllGames)
        m_gameActions[static_cast<int>(each)]->setChecked(each == game);
    const bool inGame = game != Game::Free;
    // The two switches keep showing their setting in Free but are greyed there.
    playPanelAction->setChecked(Settings().ShowPlayPanel == 1);
    playPanelAction->setEnabled(inGame);
    holdersAction->setChecked(Settings().ShowHolders == 1);
    holdersAction->setEnabled(inGame);
    buildSeatMenus();

    buildTrumpsMenu();
    firstLeadMenu->menuAction()->setVisible(inGame);
    contractAction->setVisible(game == Game::Bridge);
    // Dummy is shown after the opening lead, and only a contract names it.
    dummyCardsAction->setVisible(game == Game::Bridge);
    const bool dummyShown = hand.contract && !hand.plays.isEmpty();
    // Compared first, as in seatSubmenu, so an unchanged state is not set again. askDummyCards
    // checks the same two conditions.
    if (dummyCardsAction->isEnabled() != dummyShown)
        dummyCardsAction->setEnabled(dummyShown);
    // The declarer menu appears only for a declared game type, the alone switch only where the
    // hand's row allows going alone.
    declarerMenu->menuAction()->setVisible(hand.type().declared);
    skatCardsAction->setVisible(game == Game::Skat);
    aloneAction->setVisible(hand.row().canGoAlone);
    aloneAction->setChecked(hand.alone);
}

// The game's types (Skat's game types, Sauspiel, a solo) and the suit chosen
// with one; a game of one fixed rule shows it, greyed.
void PlayMenus::buildTrumpsMenu()
{
    const HandRecord &hand = m_cards.hand();
    const Game game = hand.game;
    // Each follow rebuilds the menu from nothing, since its entries depend on the game and the
    // chosen type.
    trumpsMenu->clear();
    // A checked, disabled entry that shows the game's one rule and has no handler.
    const auto fixedRule = [this](TextId rule) {
        QAction *action = trumpsMenu->addAction(ResString(rule));
        action->setCheckable(true);
        action->setChecked(true);
        action->setEnabled(false);
    };
    const QList<GameType> &types = hand.row().types;
    // Spades and Hearts show their first type as the fixed rule, so their types list must not be
    // empty.
    if (game == Game::Spades || game == Game::Hearts) {
        fixedRule(types.first().name);
    } else if (game == Game::Skat) {
        auto *group = new QActionGroup(trumpsMenu);
        for (SkatGame type : AllSkatGames) {
            QAction *action = trumpsMenu->addAction(SkatGameName(type));
            action->setObjectName(QStringLiteral("skatGame%1").arg(static_cast<int>(type)));
            action->setCheckable(true);
            action->setChecked(hand.skatGame == type);
            group->addAction(action);
            connect(action, &QAction::triggered, this, [this, type, action] {
                change([type](HandRecord &h) { h.skatGame = type; }, PlainCaption(action->text()));
            });
        }
    } else if (game != Game::Bridge) {
        // A single type needs no choice, so only the suit list may follow.
        if (types.size() > 1) {
            auto *group = new QActionGroup(trumpsMenu);
            for (int type = 0; type < types.size(); ++type) {
                QAction *action = trumpsMenu->addAction(ResString(types[type].name));
                action->setObjectName(QStringLiteral("gameType%1").arg(type));
                action->setCheckable(true);
                action->setChecked(hand.gameType == type);
                group->addAction(action);
                connect(action, &QAction::triggered, this, [this, type, action] {
                    change([type](HandRecord &h) { h.gameType = type; }, PlainCaption(action->text()));
                });
            }
        }
        // The suit list depends on the type now chosen, so changing the type rebuilds it through
        // handChanged.
        const GameType &type = hand.type();
        if (type.choice != GameType::Choice::None) {
            if (types.size() > 1)
                trumpsMenu->addSeparator();
            // A called ace is of a suit that is not trumps.
            const std::optional<CardGroup> trumps = hand.rules().trumps;
            auto *group = new QActionGroup(trumpsMenu);
            for (CardGroup suit : {CardGroup::Clubs, CardGroup::Spades, CardGroup::Hearts, CardGroup::Diamonds}) {
                // For example, with Hearts as the rules' trumps, a called-ace type offers Clubs,
                // Spades and Diamonds only.
                if (type.choice == GameType::Choice::CalledAce && trumps == suit)
                    continue;
                // Called-ace entries are named by that suit's card of value 12, other choices by
                // the suit's name.
                const QString name = type.choice == GameType::Choice::CalledAce
                                         ? CardDisplayName(CardId{suit, 12})
                                         : FollowName(static_cast<Follow>(suit));
                QAction *action = trumpsMenu->addAction(name);
                action->setObjectName(QStringLiteral("suit%1").arg(GroupName(suit)));
                action->setCheckable(true);
                action->setChecked(hand.suit == suit);
                group->addAction(action);
                connect(action, &QAction::triggered, this, [this, suit, action] {
                    change([suit](HandRecord &h) { h.suit = suit; }, PlainCaption(action->text()));
                });
            }
        }
    }
    // Hidden when nothing was added, as for Bridge or for a game with one type and no suit choice.
    trumpsMenu->menuAction()->setVisible(!trumpsMenu->isEmpty());
}

void PlayMenus::buildSeatMenus()
{
    const HandRecord &hand = m_cards.hand();
    // My seat is kept as a setting word and turned into a seat number for the current game.
    seatSubmenu(seatMenu, SeatFromWord(hand.game, Settings().MySeat), true, &PlayMenus::chooseMySeat);
    seatMenu->menuAction()->setVisible(hand.game != Game::Free);
    // The first lead is the table's before the first card; after it the play decides.
    seatSubmenu(firstLeadMenu, hand.firstLeader, hand.plays.isEmpty(), &PlayMenus::chooseFirstLead);
    // Always enabled; follow hides the whole menu unless the type is declared.
    seatSubmenu(declarerMenu, hand.skatDeclarer, true, &PlayMenus::chooseDeclarer);
}

QMenu *PlayMenus::seatSubmenu(QMenu *menu, int checked, bool enabled, void (PlayMenus::*choose)(int))
{
    // Rebuilt each time, because the seat count and names depend on the game.
    menu->clear();
    const Game game = m_cards.hand().game;
    auto *seats = new QActionGroup(menu);
    for (int seat = 0; seat < SeatCount(game); ++seat) {
        QAction *action = menu->addAction(SeatName(game, seat));
        // Each action is named after its menu plus the seat, so seat 2 of the first-lead menu is
        // "firstLeadMenu2".
        action->setObjectName(menu->objectName() + QString::number(seat));
        action->setCheckable(true);
        action->setChecked(seat == checked);
        seats->addAction(action);
        // The member pointer lets one builder serve all three menus; the seat is captured by
        // value.
        connect(action, &QAction::triggered, this, [this, choose, seat] { (this->*choose)(seat); });
    }
    // Only a change: the first change of a menu's state has it styled, which a
    // start in Free (where these menus are hidden) need not wait for.
    if (menu->isEnabled() != enabled)
        menu->setEnabled(enabled);
    return menu;
}

void PlayMenus::chooseMySeat(int seat)
{
    // Only the setting changes here; its change signal then runs follow.
    SetSetting(&SettingValues::MySeat, SeatWord(m_cards.hand().game, seat));
}

void PlayMenus::chooseFirstLead(int seat)
{
    // The menu title names the step, so each change is recorded under the menu that made it.
    change([seat](HandRecord &h) { h.firstLeader = seat; }, PlainCaption(firstLeadMenu->title()));
}

void PlayMenus::chooseDeclarer(int seat)
{
    change([seat](HandRecord &h) { h.skatDeclarer = seat; }, PlainCaption(declarerMenu->title()));
}

void PlayMenus::change(const std::function<void(HandRecord &)> &edit, const QString &stepName)
{
    // Edits a copy, so the hand itself changes only through changeHand, under stepName.
    HandRecord after = m_cards.hand();
    edit(after);
    m_cards.changeHand(after, stepName);
}

void PlayMenus::askContract()
{
    const HandRecord &hand = m_cards.hand();
    // The prompt starts with the current contract's call and the declarer's letter from NESW
    // (declarer 2 gives S), or empty when there is none.
    const QString current =
        hand.contract ? ContractCall(*hand.contract) + QLatin1Char(' ') + QStringLiteral("NESW")[hand.contract->declarer]
                      : QString();
    bool ok = false;
    const QString text = QInputDialog::getText(m_window, PlainCaption(contractAction->text()),
                                               ResString(TextId::ContractPrompt), QLineEdit::Normal, current, &ok);
    if (!ok)
        return;
    // Text that ParseContract rejects is shown back trimmed, and the hand stays as it was.
    const std::optional<Contract> contract = ParseContract(text);
    if (!contract) {
        ShowOkMessage(m_window, ResString(TextId::ContractInvalid).arg(text.trimmed()), SettingsAppName);
        return;
    }
    // change runs the lambda before returning, while contract is still in scope. For example,
    // declarer 3 makes seat (3 + 1) % 4 = 0 the first leader.
    change(
        [&contract](HandRecord &h) {
            // The dummy seat is taken before the new contract so the two can be compared.
            const int dummy = h.dummy();
            h.contract = contract;
            // Another dummy's cards are not yet shown.
            if (h.dummy() != dummy)
                h.dummyCards.clear();
            // The declarer's left-hand opponent leads, unless the play has begun.
            if (h.plays.isEmpty())
                h.firstLeader = (contract->declarer + 1) % 4;
        },
        PlainCaption(contractAction->text()));
}

void PlayMenus::askSkatCards()
{
    const HandRecord &hand = m_cards.hand();
    // The current skat cards fill the prompt as codes joined by spaces.
    QStringList current;
    for (CardId card : hand.skat)
        current << CardCode(card);
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_window, PlainCaption(skatCardsAction->text()), ResString(TextId::SkatCardsPrompt),
                              QLineEdit::Normal, current.join(QLatin1Char(' ')), &ok);
    if (!ok)
        return;
    // Codes may be split by spaces, commas or both, and empty pieces are dropped, so "A, B" and "A
    // B" both give two codes.
    const QStringList codes = text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    QList<CardId> skat;
    for (const QString &code : codes)
        if (const std::optional<CardId> card = CardFromCode(code))
            skat.append(*card);
    // Valid only with exactly two codes, both readable and distinct, in the Skat deck, not jokers
    // and not yet played. An unreadable code leaves skat shorter than codes and fails.
    const bool valid = codes.size() == 2 && skat.size() == 2 && skat[0] != skat[1]
                       && std::all_of(skat.begin(), skat.end(), [&hand](CardId card) {
                              return InDeck(card, GameDeck(Game::Skat)) && card.group != CardGroup::Jokers
                                     && !hand.played(card);
                          });
    if (!valid) {
        ShowOkMessage(m_window, ResString(TextId::SkatCardsInvalid).arg(text.trimmed()), SettingsAppName);
        return;
    }
    change([&skat](HandRecord &h) { h.skat = skat; }, PlainCaption(skatCardsAction->text()));
}

void PlayMenus::askDummyCards()
{
    const HandRecord &hand = m_cards.hand();
    const int dummy = hand.dummy();
    // Without a dummy, or before the first card, nothing is asked; follow enables the action on
    // the same terms.
    if (dummy == NoSeat || hand.plays.isEmpty())
        return;
    QStringList current;
    for (CardId card : hand.dummyCards)
        current << CardCode(card);
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_window, PlainCaption(dummyCardsAction->text()), ResString(TextId::DummyCardsPrompt),
                              QLineEdit::Normal, current.join(QLatin1Char(' ')), &ok);
    if (!ok)
        return;
    const QStringList codes = text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    QList<CardId> typed;
    for (const QString &code : codes)
        if (const std::optional<CardId> card = CardFromCode(code); card && !typed.contains(*card))
            typed.append(*card);
    // The cards dummy played belong to its thirteen, typed or not; a card
    // another seat played never does.
    const HandAnalysis &a = m_cards.analysis();
    QList<CardId> played, others;
    for (const Trick &trick : a.tricks)
        for (int i = 0; i < trick.cards.size(); ++i)
            (trick.seatOf(i, 4) == dummy ? played : others).append(trick.cards[i]);
    // Cards dummy played come first, then typed ones not among them. After dummy has played 3
    // cards, typing its other 10, or all 13, gives 13 either way.
    QList<CardId> dummyCards = played;
    for (CardId card : typed)
        if (!dummyCards.contains(card))
            dummyCards.append(card);
    // Needs every code read and distinct, 13 cards in all, no joker and no card another seat
    // played. Unless the user sits as dummy, no typed card may also be Marked.
    const bool valid = typed.size() == codes.size() && dummyCards.size() == 13
                       && std::none_of(typed.begin(), typed.end(), [&others](CardId card) {
                              return card.group == CardGroup::Jokers || others.contains(card);
                          })
                       && (hand.mySeat == dummy || std::none_of(typed.begin(), typed.end(), [this](CardId card) {
                               return m_cards.state(card) == CardState::Marked;
                           }));
    if (!valid) {
        ShowOkMessage(m_window, ResString(TextId::DummyCardsInvalid).arg(text.trimmed()), SettingsAppName);
        return;
    }
    // dummyCards is held by reference; change applies it before returning.
    change([&dummyCards](HandRecord &h) { h.dummyCards = dummyCards; }, PlainCaption(dummyCardsAction->text()));
}

// The strip following a game: plays by click and code, refusals, the panel's
// lines as a screen reader hears them, its place in the strip, and the menus.
#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "model/cards/cardentry.h"
#include "model/hand/handstate.h"
#include "model/text/stringtable.h"
#include "platform/sound/soundeffects.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/cardsleftview.h"
#include "ui/deck/deckview.h"
#include "ui/common/mainmenus.h"
#include "ui/pictures/picturesets.h"
#include "ui/play/playmenus.h"
#include "ui/play/playpanel.h"
#include "ui/common/secondarywindow.h"
#include "ui/strip/stripwindow.h"
#include "ui/watch/watchcontroller.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestPlayPanel : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    QPointer<StripWindow> m_window;

    CardTracker &cards() { return m_window->cards(); }
    PlayPanel &panel() { return m_window->playPanel(); }
    const PlayMenus &menus() { return m_window->playMenus(); }
    QString line(const char *name) { return panel().lineText(QString::fromLatin1(name)); }
    void type(const QString &keys)
    {
        for (QChar key : keys)
            QTest::keyClick(m_window, key.toLatin1());
    }
    static CardId card(const char *code) { return *CardFromCode(QString::fromLatin1(code)); }
    void chooseGame(Game game)
    {
        m_window->findChild<QAction *>(QStringLiteral("game") + GameWords()[static_cast<int>(game)])->trigger();
    }
    // Answers the next input dialog with a text.
    static void answerInput(const QString &text)
    {
        QTimer::singleShot(0, [text] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setTextValue(text);
            dialog->accept();
        });
    }

    // Hearts, North leading and taking three tricks of spades, three of hearts
    // and one of clubs; then East and West show out of clubs.
    void clubsWithNorth()
    {
        chooseGame(Game::Hearts);
        menus().firstLeadMenu->actions().at(North)->trigger();
        type(QStringLiteral("ASKSQSJS TS9S8S7S 6S5S4S3S AHKHQHJH TH9H8H7H 6H5H4H3H ACKCQCJC TC2H9C2S"));
        QCOMPARE(cards().hand().plays.size(), 32);
    }
    void mark(const char *code)
    {
        QTest::keyClick(m_window, code[0]);
        QTest::keyClick(m_window, Qt::Key(code[1]), Qt::ShiftModifier);
        QCOMPARE(cards().state(card(code)), CardState::Marked);
    }

private slots:
    void init()
    {
        StartFromFirstRun();
        SetSetting(&SettingValues::SplashOnOff, 0);
        SetSetting(&SettingValues::TipsOnOff, 0);
        SetSetting(&SettingValues::ShrinkWindow, 0);
        SetWavePlayer(&m_player);
        Application::instance().start();
        m_window = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
    }

    void cleanup()
    {
        if (m_window)
            m_window->close();
        QTRY_VERIFY(!m_window);
        SetWavePlayer(nullptr);
        QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("en_US"))));
    }

    // What a screen reader finds in the strip: the names of every part that shows.
    QStringList readerNames(QAccessibleInterface *node)
    {
        QStringList names{node->text(QAccessible::Name)};
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface *child = node->child(i))
                names << readerNames(child);
        return names;
    }
    // Cards and counts of another deck are hidden, and not told to screen readers either.
    void aScreenReaderFindsTheGamesDeckOnly()
    {
        chooseGame(Game::Skat);
        QStringList names = readerNames(QAccessible::queryAccessibleInterface(m_window));
        const QStringList cardNames = names.filter(QRegularExpression(QStringLiteral("^\\w+ of \\w+$")));
        QCOMPARE(cardNames.size(), 32);
        QVERIFY(names.contains(QStringLiteral("Seven of Hearts")));
        QVERIFY(!names.contains(QStringLiteral("Six of Hearts")));
        QVERIFY(names.filter(QStringLiteral("Joker")).isEmpty());
        QVERIFY(names.contains(QStringLiteral("To play: Forehand")));
        // The panel switched off leaves the reader with its lines gone too.
        m_window->playMenus().playPanelAction->trigger();
        names = readerNames(QAccessible::queryAccessibleInterface(m_window));
        QVERIFY(!names.contains(QStringLiteral("To play: Forehand")));
        m_window->playMenus().playPanelAction->trigger();
    }

    // Free is the strip as it always was: no panel, the chosen deck. A game shows its deck and the panel.
    void gamesShowTheirDeckAndPanel()
    {
        SetSetting(&SettingValues::Deck, 24);
        QCOMPARE(cards().deck(), 24);
        QVERIFY(panel().isHidden());
        chooseGame(Game::Skat);
        QCOMPARE(Settings().Game, static_cast<int>(Game::Skat));
        QCOMPARE(cards().deck(), 32);
        QVERIFY(panel().isVisible());
        QCOMPARE(line("turn"), QStringLiteral("To play: Forehand"));
        chooseGame(Game::Bridge);
        QCOMPARE(cards().deck(), 52);
        QCOMPARE(Settings().Deck, 24); // the setting stays for Free
        m_window->playMenus().playPanelAction->trigger();
        QCOMPARE(Settings().ShowPlayPanel, 0);
        QVERIFY(panel().isHidden());
        m_window->playMenus().playPanelAction->trigger();
        QVERIFY(panel().isVisible());
        chooseGame(Game::Free);
        QCOMPARE(cards().deck(), 24);
        QVERIFY(panel().isHidden());
    }

    // The panel stands after the last card line, across the strip, clear of the cards.
    void panelStandsAtTheStripsEnd_data()
    {
        QTest::addColumn<int>("layout");
        for (int layout = 0; layout < 4; ++layout)
            QTest::addRow("layout %d", layout) << layout;
    }
    void panelStandsAtTheStripsEnd()
    {
        QFETCH(int, layout);
        SetSetting(&SettingValues::CardLayout, layout);
        chooseGame(Game::Hearts);
        const QRect strip = m_window->rect();
        const QRect onPanel = panel().geometry();
        QVERIFY(strip.contains(onPanel));
        QRect cardsArea;
        for (CardId each : AllCards())
            if (InDeck(each, 52))
                cardsArea |= m_window->deck().card(each.group, each.rank)->geometry();
        QVERIFY2(!cardsArea.intersects(onPanel), "the panel covers cards");
        if (IsVertical(static_cast<CardLayout>(layout))) {
            QVERIFY(onPanel.top() >= cardsArea.bottom());
            QVERIFY(onPanel.width() >= cardsArea.width() * 9 / 10);
        } else {
            QVERIFY(onPanel.left() >= cardsArea.right());
            QVERIFY(onPanel.height() >= cardsArea.height() * 9 / 10);
        }
    }

    // Changed at run time, a layout arranges the panel's lines its own way:
    // stacked along a vertical strip, in columns across a horizontal one. Every
    // line keeps a whole line's height inside the panel (lines stacked for a
    // vertical strip were squeezed over each other across a narrow horizontal one).
    void panelLinesFitAfterALayoutChange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        for (int to = 0; to < 4; ++to)
            QTest::addRow("to layout %d", to) << (IsVertical(static_cast<CardLayout>(to)) ? 3 : 0) << to;
    }
    void panelLinesFitAfterALayoutChange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        SetSetting(&SettingValues::CardLayout, from);
        chooseGame(Game::Bridge);
        answerInput(QStringLiteral("4s n"));
        menus().contractAction->trigger();
        type(QStringLiteral("KCAC8C2C 2S8SAS5S KS6S3S9S QS7S4S5D AH9H"));
        QCOMPARE(line("void3"), QStringLiteral("West: void in Spades"));
        SetSetting(&SettingValues::CardLayout, to);
        // The first line that does not fit, once the panel's layout has been applied.
        const auto misfit = [this] {
            int shown = 0;
            for (const QLabel *label : panel().findChildren<QLabel *>()) {
                if (!label->isVisibleTo(&panel()))
                    continue;
                ++shown;
                const QRect at = label->geometry();
                if (!panel().rect().contains(at) || at.height() < label->fontMetrics().height())
                    return label->objectName();
            }
            return shown == 9 ? QString() : QStringLiteral("%1 lines").arg(shown);
        };
        QTRY_COMPARE(misfit(), QString());
    }

    // Typed codes are plays by the seat to play; the panel follows each one, and undo.
    void panelFollowsThePlay()
    {
        chooseGame(Game::Spades);
        // The user sits South: West leads.
        type(QStringLiteral("AH KH"));
        QCOMPARE(line("turn"), QStringLiteral("To play: East"));
        QCOMPARE(line("trick"), QStringLiteral("Trick: West Ace of Hearts, North King of Hearts"));
        type(QStringLiteral("2H 2S"));
        QCOMPARE(line("lastTrick"), QStringLiteral("Last trick: West Ace of Hearts, North King of Hearts, East Two "
                                                   "of Hearts, South Two of Spades, won by South"));
        QCOMPARE(line("side0"), QStringLiteral("North-South: 1 trick"));
        QCOMPARE(line("side1"), QStringLiteral("East-West: 0 tricks"));
        QCOMPARE(line("void2"), QStringLiteral("South: void in Hearts"));
        QCOMPARE(line("trumpsOut"), QStringLiteral("Trumps out: 12"));
        QCOMPARE(line("turn"), QStringLiteral("To play: South"));
        QCOMPARE(line("trick"), QString());
        QCOMPARE(cards().state(card("2S")), CardState::Cleared);

        cards().history().undo();
        QCOMPARE(line("side0"), QStringLiteral("North-South: 0 tricks"));
        QCOMPARE(line("void2"), QString());
        QCOMPARE(line("turn"), QStringLiteral("To play: South"));
        QCOMPARE(line("trick").count(QLatin1Char(',')), 2);
    }

    // A card the user holds is not another seat's to play, a card played is not
    // played twice: refused, said, and nothing changes.
    void refusedPlaysChangeNothing()
    {
        chooseGame(Game::Hearts);
        type(QStringLiteral("Q")); // Shift on the last key marks it: the user's own card
        QTest::keyClick(m_window, Qt::Key_S, Qt::ShiftModifier);
        QCOMPARE(cards().state(card("QS")), CardState::Marked);
        const int steps = cards().history().count();
        type(QStringLiteral("QS"));
        QCOMPARE(cards().state(card("QS")), CardState::Marked);
        QCOMPARE(cards().history().count(), steps);
        QCOMPARE(line("note"), QStringLiteral("You hold Queen of Spades: it is not West's card."));
        type(QStringLiteral("2C"));
        QCOMPARE(line("note"), QString()); // a play clears the note
        m_player.plays.clear();
        type(QStringLiteral("2C"));
        QCOMPARE(line("note"), QStringLiteral("Two of Clubs has already been played."));
        QVERIFY(m_player.plays.isEmpty()); // the alert, not the card's sound
        QCOMPARE(cards().hand().plays.size(), 1);
    }

    void bridgeContractFromTheMenu()
    {
        chooseGame(Game::Bridge);
        QVERIFY(menus().contractAction->isVisible());
        QVERIFY(!menus().skatCardsAction->isVisible());
        answerInput(QStringLiteral("4s n"));
        menus().contractAction->trigger();
        QVERIFY(cards().hand().contract);
        QCOMPARE(ContractCall(*cards().hand().contract), QStringLiteral("4S"));
        QCOMPARE(line("turn"), QStringLiteral("To play: East")); // the declarer's left-hand opponent
        QCOMPARE(line("title"), QStringLiteral("Contract: 4 Spades by North, 10 more tricks needed"));
        QCOMPARE(line("highCardPointsOut"), QStringLiteral("High-card points out: 40"));

        // A text that is no contract: a message, and nothing changes.
        const HandRecord before = cards().hand();
        answerInput(QStringLiteral("5Z Q"));
        QTimer::singleShot(50, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QVERIFY(box->text().startsWith(QStringLiteral("\"5Z Q\" is no contract.")));
            box->accept();
        });
        menus().contractAction->trigger();
        QCOMPARE(cards().hand(), before);
    }

    // Copy Hand puts the record on the clipboard: PBN for Bridge.
    void copyHandFromTheMenu()
    {
        chooseGame(Game::Bridge);
        type(QStringLiteral("2c 3c"));
        menus().copyHandAction->trigger();
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY2(text.contains(QStringLiteral("[Event \"?\"]")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("[Play \"W\"]")), qPrintable(text));
        QVERIFY(menus().saveHandAction->shortcut() == QKeySequence::Save);
    }

    void skatMenus()
    {
        chooseGame(Game::Skat);
        QVERIFY(menus().declarerMenu->menuAction()->isVisible());
        QVERIFY(!menus().contractAction->isVisible());
        menus().trumpsMenu->findChild<QAction *>(QStringLiteral("skatGame3"))->trigger(); // Hearts
        QCOMPARE(cards().hand().skatGame, SkatGame::Hearts);
        menus().declarerMenu->actions().at(1)->trigger();
        QCOMPARE(cards().hand().skatDeclarer, Middlehand);
        QCOMPARE(line("title"), QStringLiteral("Hearts, declarer Middlehand"));
        answerInput(QStringLiteral("7c jd"));
        menus().skatCardsAction->trigger();
        QCOMPARE(cards().hand().skat, (QList<CardId>{card("7C"), card("JD")}));
        QCOMPARE(cards().state(card("JD")), CardState::Cleared);
        QCOMPARE(line("pointsOut"), QStringLiteral("Points out: 118"));
        QCOMPARE(line("trumpsOut"), QStringLiteral("Trumps out: 10"));
    }

    void newHandKeepsTheTable()
    {
        chooseGame(Game::Hearts);
        menus().firstLeadMenu->actions().at(North)->trigger();
        QCOMPARE(line("turn"), QStringLiteral("To play: North"));
        type(QStringLiteral("2C 3C"));
        QVERIFY(!menus().firstLeadMenu->isEnabled()); // the play has begun
        menus().newHandAction->trigger();
        QVERIFY(cards().hand().plays.isEmpty());
        QCOMPARE(cards().state(card("2C")), CardState::Normal);
        QCOMPARE(line("turn"), QStringLiteral("To play: North"));
        QVERIFY(menus().firstLeadMenu->isEnabled());
        QCOMPARE(Settings().Game, static_cast<int>(Game::Hearts));
    }

    // A hand left by an abnormal end comes back exactly, with a note; one left
    // by a normal close does not, unless KeepHand asks for it.
    void handSurvivesAnAbnormalEnd()
    {
        chooseGame(Game::Bridge);
        answerInput(QStringLiteral("2HX E"));
        menus().contractAction->trigger();
        type(QStringLiteral("as ks qs"));
        type(QStringLiteral("j"));
        QTest::keyClick(m_window, Qt::Key_C, Qt::ShiftModifier); // the user's own
        const HandState before = CurrentHandState(cards());
        // As a crash leaves it: the last write, and no close.
        QVERIFY(SaveHandState(HandStatePath(), before));
        QString asked;
        SetQuestionForTesting([&asked](QWidget *, const QString &text, const QString &) {
            asked = text;
            return false;
        });
        SetSetting(&SettingValues::Game, static_cast<int>(Game::Free));
        SetQuestionForTesting({});
        QCOMPARE(asked, QStringLiteral("A new game puts every card back in play. Change the game?"));
        QCOMPARE(Settings().Game, static_cast<int>(Game::Bridge)); // No keeps the hand
        m_window->deleteLater(); // gone without a close
        QTRY_VERIFY(!m_window);
        SetSetting(&SettingValues::Game, static_cast<int>(Game::Free));

        Application::instance().start();
        m_window = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCOMPARE(CurrentHandState(cards()), before);
        QCOMPARE(Settings().Game, static_cast<int>(Game::Bridge));
        QCOMPARE(line("trick"), QStringLiteral("Trick: South Ace of Spades, West King of Spades, North Queen of Spades"));
        QCOMPARE(cards().state(card("JC")), CardState::Marked);
        auto *note = m_window->findChild<QLabel *>(QStringLiteral("restoredNote"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("The hand of the last session is back."));
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChild<QLabel *>(QStringLiteral("restoredNote")), 15000);

        // A normal close: the next start has a fresh hand.
        m_window->close();
        QTRY_VERIFY(!m_window);
        QVERIFY(LoadHandState(HandStatePath())->closedNormally);
        Application::instance().start();
        m_window = Application::instance().mainWindow();
        QVERIFY(cards().hand().plays.isEmpty());
        QCOMPARE(cards().state(card("AS")), CardState::Normal);

        // Kept across a normal close when asked, without a note.
        type(QStringLiteral("5d"));
        SetSetting(&SettingValues::KeepHand, 1);
        m_window->close();
        QTRY_VERIFY(!m_window);
        Application::instance().start();
        m_window = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCOMPARE(cards().hand().plays, QList<CardId>{card("5D")});
        QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("restoredNote")));
    }

    // In every game and language each menu's access keys differ: a key two
    // entries share only moves between them, and opens a submenu on the way
    // ("&Clear" before "&Contract…": C opened Clear, and a second C cleared the clubs).
    void accessKeysDifferInEveryMenu_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("game");
        for (const char *locale : {"en_US", "de_DE"})
            for (Game game : AllGames)
                QTest::addRow("%s %s", locale, qPrintable(GameWords()[static_cast<int>(game)]))
                    << QString::fromLatin1(locale) << static_cast<int>(game);
    }
    void accessKeysDifferInEveryMenu()
    {
        QFETCH(QString, locale);
        QFETCH(int, game);
        if (locale != QLatin1String("en_US")) {
            QVERIFY(LoadStringTableFor(QLocale(locale)));
            m_window->close();
            QTRY_VERIFY(!m_window);
            init();
        }
        chooseGame(static_cast<Game>(game));
        const QList<QMenu *> menus = m_window->findChildren<QMenu *>();
        QVERIFY(menus.size() > 5);
        for (const QMenu *menu : menus) {
            QHash<int, QString> taken;
            for (const QAction *action : menu->actions()) {
                const QKeySequence key = QKeySequence::mnemonic(action->text());
                if (!action->isVisible() || action->isSeparator() || key.isEmpty())
                    continue;
                const int letter = key[0].toCombined();
                QVERIFY2(!taken.contains(letter), qPrintable(QStringLiteral("%1 and %2 in %3")
                                                                 .arg(taken.value(letter), action->text(),
                                                                      menu->objectName())));
                taken.insert(letter, action->text());
            }
        }
    }

    // Who holds what: North leads; East and West show out of clubs, and the
    // user marks their five cards. With two clubs among them North holds every
    // club left and no other card; with three, four of them and another.
    void holderLines_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("allKnown");
        QTest::addColumn<QString>("allKnownSaid");
        QTest::addColumn<QString>("some");
        QTest::addColumn<QString>("someSaid");
        QTest::newRow("English") << "en_US" << "North: all known · ♣6 5 4 3 2"
                                 << "North: all known, North surely holds the Six, Five, Four, Three and Two of Clubs"
                                 << "N: ♣5 4 3 2" << "North surely holds the Five, Four, Three and Two of Clubs";
        QTest::newRow("German") << "de_DE" << "Nord: alle bekannt · ♣6 5 4 3 2"
                                << "Nord: alle bekannt, Nord hat sicher Kreuz Sechs, Fünf, Vier, Drei und Zwei"
                                << "N: ♣5 4 3 2" << "Nord hat sicher Kreuz Fünf, Vier, Drei und Zwei";
    }
    void holderLines()
    {
        QFETCH(QString, locale);
        QFETCH(QString, allKnown);
        QFETCH(QString, allKnownSaid);
        QFETCH(QString, some);
        QFETCH(QString, someSaid);
        if (locale != QLatin1String("en_US")) {
            QVERIFY(LoadStringTableFor(QLocale(locale)));
            m_window->close();
            QTRY_VERIFY(!m_window);
            init();
        }
        clubsWithNorth();
        for (const char *code : {"8C", "7C", "AD", "KD"})
            mark(code);
        // The user may still hold a club more: North's are not certain.
        QCOMPARE(line("holder0"), QString());
        mark("QD");
        QCOMPARE(panel().findChild<QLabel *>(QStringLiteral("holder0"))->text(), allKnown);
        QCOMPARE(line("holder0"), allKnownSaid);
        cards().history().undo();
        mark("6C");
        QCOMPARE(panel().findChild<QLabel *>(QStringLiteral("holder0"))->text(), some);
        QCOMPARE(line("holder0"), someSaid);
        // Nothing is said of the user's own seat, nor of seats nothing is certain of.
        for (const char *other : {"holder1", "holder2", "holder3", "noDeal"})
            QCOMPARE(line(other), QString());
        cards().history().undo(); // the mark of 6C
        QCOMPARE(line("holder0"), QString());
    }

    // View > Holders: the seat's letter in each card's corner and its name in
    // the card's, off by default and kept.
    void holdersOnTheStrip()
    {
        QCOMPARE(Settings().ShowHolders, 0);
        clubsWithNorth();
        for (const char *code : {"8C", "7C", "AD", "KD"})
            mark(code);
        CardImage *five = m_window->deck().card(card("5C"));
        QCOMPARE(five->corner(), QString());
        QCOMPARE(five->accessibleName(), QStringLiteral("Five of Clubs"));
        QVERIFY(menus().holdersAction->isEnabled());
        menus().holdersAction->trigger();
        QCOMPARE(Settings().ShowHolders, 1);
        QVERIFY(menus().holdersAction->isChecked());
        // The user may still hold a club more: North's are not certain.
        QCOMPARE(five->corner(), QString());
        QCOMPARE(m_window->deck().card(card("8C"))->accessibleName(),
                 QStringLiteral("Eight of Clubs, marked, with South"));
        mark("QD");
        QCOMPARE(five->corner(), QStringLiteral("N"));
        QCOMPARE(five->accessibleName(), QStringLiteral("Five of Clubs, with North"));
        QCOMPARE(m_window->deck().card(card("JD"))->corner(), QString());
        // The letter shows on the face, on its plate in the lower right corner.
        const auto platePixels = [five] {
            const QImage face = five->grab().toImage();
            int dark = 0;
            for (int y = face.height() / 2; y < face.height(); ++y)
                for (int x = face.width() / 2; x < face.width(); ++x)
                    dark += face.pixelColor(x, y).blue() > 100 && face.pixelColor(x, y).red() < 60;
            return dark;
        };
        QVERIFY(platePixels() > 10);
        // Played, a card says nothing more.
        type(QStringLiteral("6C"));
        QCOMPARE(m_window->deck().card(card("6C"))->corner(), QString());
        QCOMPARE(m_window->deck().card(card("6C"))->accessibleName(), QStringLiteral("Six of Clubs, cleared"));
        menus().holdersAction->trigger();
        QCOMPARE(Settings().ShowHolders, 0);
        QCOMPARE(five->corner(), QString());
        QCOMPARE(five->accessibleName(), QStringLiteral("Five of Clubs"));
        QCOMPARE(platePixels(), 0);
    }

    // Doppelkopf's double deck on the strip: each face shows its copies left,
    // a typed code plays one, a screen reader hears how many are left; undo
    // brings a copy back; the counts count copies.
    void doppelkopfCopiesOnTheStrip()
    {
        chooseGame(Game::Doppelkopf);
        QCOMPARE(cards().deck(), 24);
        CardImage *ten = m_window->deck().card(card("TH"));
        QCOMPARE(ten->copies(), 2);
        QCOMPARE(ten->accessibleName(), QStringLiteral("Ten of Hearts, two left"));
        const QImage both = ten->grab().toImage();
        type(QStringLiteral("th"));
        QCOMPARE(ten->copies(), 1);
        QCOMPARE(ten->accessibleName(), QStringLiteral("Ten of Hearts, one left"));
        QVERIFY(ten->grab().toImage() != both);
        QCOMPARE(cards().cardsLeft(CardGroup::Hearts), 11);
        QCOMPARE(line("title"), QStringLiteral("Normal game"));
        QCOMPARE(line("trumpsOut"), QStringLiteral("Trumps out: 25"));
        QCOMPARE(line("pointsOut"), QStringLiteral("Points out: 230"));
        type(QStringLiteral("th"));
        QVERIFY(ten->picture().isNull());
        QCOMPARE(ten->accessibleName(), QStringLiteral("Ten of Hearts, cleared"));
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ten->copies(), 1);
        QCOMPARE(ten->accessibleName(), QStringLiteral("Ten of Hearts, one left"));
        // A right click marks one copy: the face turns grey, and says so.
        CardImage *queen = m_window->deck().card(card("QC"));
        mark("QC");
        QCOMPARE(queen->accessibleName(), QStringLiteral("Queen of Clubs, two left, one marked"));
        // Another game shows no copies.
        menus().newHandAction->trigger();
        chooseGame(Game::Schafkopf);
        QCOMPARE(cards().deck(), 32);
        QCOMPARE(ten->copies(), 0);
        QCOMPARE(ten->accessibleName(), QStringLiteral("Ten of Hearts"));
    }

    // The later games through the card menu: the type, the suit chosen with
    // it, the declarer and going alone, told on the panel.
    void laterGamesThroughTheMenus()
    {
        chooseGame(Game::Euchre);
        QVERIFY(menus().aloneAction->isVisible());
        QVERIFY(menus().declarerMenu->menuAction()->isVisible());
        QVERIFY(!menus().skatCardsAction->isVisible());
        menus().trumpsMenu->findChild<QAction *>(QStringLiteral("suitHearts"))->trigger();
        menus().declarerMenu->actions().at(East)->trigger();
        menus().aloneAction->trigger();
        QVERIFY(cards().hand().alone);
        QCOMPARE(cards().hand().sitter(), West);
        QCOMPARE(line("title"), QStringLiteral("Trumps: Hearts, declarer East"));
        QCOMPARE(line("trumpsOut"), QStringLiteral("Trumps out: 7"));
        // West, the user's left, would lead; sitting out, North leads.
        QCOMPARE(line("turn"), QStringLiteral("To play: North"));

        chooseGame(Game::Schafkopf);
        QVERIFY(!menus().aloneAction->isVisible());
        QVERIFY(menus().trumpsMenu->findChild<QAction *>(QStringLiteral("gameType0"))->isChecked());
        // The called ace is of a suit that is not trumps: no ace of hearts.
        QVERIFY(!menus().trumpsMenu->findChild<QAction *>(QStringLiteral("suitHearts")));
        QCOMPARE(menus().trumpsMenu->findChild<QAction *>(QStringLiteral("suitClubs"))->text(),
                 QStringLiteral("Ace of Acorns"));
        menus().trumpsMenu->findChild<QAction *>(QStringLiteral("suitClubs"))->trigger();
        menus().declarerMenu->actions().at(South)->trigger();
        // Schafkopf's cards are German-suited: the ace of clubs is the acorns'.
        QCOMPARE(line("title"), QStringLiteral("Sauspiel: Ace of Acorns, declarer South"));
        QCOMPARE(line("trumpsOut"), QStringLiteral("Trumps out: 14"));
        menus().trumpsMenu->findChild<QAction *>(QStringLiteral("gameType1"))->trigger(); // Wenz
        QCOMPARE(line("trumpsOut"), QStringLiteral("Trumps out: 4"));
        QCOMPARE(line("side0"), QStringLiteral("Declarer's side: 0 tricks, 0 points"));
        QVERIFY(!menus().trumpsMenu->findChild<QAction *>(QStringLiteral("suitClubs")));
    }

    // Bridge: dummy's cards through the card menu, as typed codes, after the
    // opening lead; a wrong entry is told and changes nothing.
    void dummyThroughTheMenu()
    {
        chooseGame(Game::Bridge);
        answerInput(QStringLiteral("3nt e")); // West is dummy, the user (South) leads
        menus().contractAction->trigger();
        QVERIFY(menus().dummyCardsAction->isVisible());
        QVERIFY(!menus().dummyCardsAction->isEnabled());
        type(QStringLiteral("2S"));
        QVERIFY(menus().dummyCardsAction->isEnabled());
        const HandRecord before = cards().hand();
        for (const QString &wrong : {QStringLiteral("AS KS QS"), // too few
                                     QStringLiteral("2S AH KH QH JH TH 9H 8H 7H 6H 5H 4H 3H"), // South's lead
                                     QStringLiteral("AH AH KH QH JH TH 9H 8H 7H 6H 5H 4H 3H"), // twice
                                     QStringLiteral("AH KH QH JH TH 9H 8H 7H 6H 5H 4H 3H XX")}) {
            answerInput(wrong);
            QString told;
            QTimer::singleShot(50, [&told] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(box);
                told = box->text();
                box->accept();
            });
            menus().dummyCardsAction->trigger();
            QVERIFY2(told.startsWith(QStringLiteral("\"%1\" are not dummy's cards.").arg(wrong)), qPrintable(told));
            QCOMPARE(cards().hand(), before);
        }
        answerInput(QStringLiteral("ah kh qh jh th 9h 8h 7h 6h 5h 4h 3h 2h"));
        menus().dummyCardsAction->trigger();
        QCOMPARE(cards().hand().dummyCards.size(), 13);
        QCOMPARE(line("holder3"), QStringLiteral("West: all known, West surely holds the Ace, King, Queen, Jack, "
                                                 "Ten, Nine, Eight, Seven, Six, Five, Four, Three and Two of Hearts"));
        QCOMPARE(panel().findChild<QLabel *>(QStringLiteral("holder3"))->text(),
                 QStringLiteral("West: all known · ♥A K Q J 10 9 8 7 6 5 4 3 2"));
        // Dummy plays one: twelve known; the dialog offers the thirteen.
        type(QStringLiteral("3H"));
        QVERIFY(line("holder3").startsWith(QStringLiteral("West: all known, West surely holds the Ace, King")));
        QVERIFY(!line("holder3").contains(QStringLiteral("Three")));
        // Undo takes the entry back as one step.
        cards().history().undo();
        cards().history().undo();
        QCOMPARE(line("holder3"), QString());
        QVERIFY(cards().hand().dummyCards.isEmpty());
    }

    // A play that leaves no deal (East shows out of hearts, then plays one) is said once.
    void contradictionIsSaidOnce()
    {
        chooseGame(Game::Hearts);
        menus().firstLeadMenu->actions().at(North)->trigger();
        type(QStringLiteral("2H 3C 4H 5H  6H 7H 8H"));
        QCOMPARE(line("noDeal"), QStringLiteral("No deal fits the cards entered (a mis-entry or a revoke): holders "
                                                "from the voids alone"));
        QVERIFY(panel().findChild<QLabel *>(QStringLiteral("noDeal"))->text().startsWith(QStringLiteral("⚠ ")));
        cards().history().undo();
        QCOMPARE(line("noDeal"), QString());
    }

    // German-suited faces: always in Schafkopf, in Skat when chosen (Options),
    // in no other game. The pictures and everything that names a card follow
    // them: the cards' names, the counts, the card menu, the game's menus and
    // the panel, shown and said; a change of the choice shows at once.
    void germanFaces_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("game");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("queen");   // the queen of clubs' name
        QTest::addColumn<QString>("clubs");   // Clear > Clubs
        QTest::addColumn<QString>("count");   // the spades' count, said
        QTest::addColumn<QString>("voidSaid"); // the second seat showing out of spades
        const auto add = [](const char *name, const char *locale, Game game, bool chosen, bool german,
                            const char *queen, const char *clubs, const char *count, const char *voidSaid) {
            QTest::newRow(name) << QString::fromLatin1(locale) << static_cast<int>(game) << chosen << german
                                << QString::fromUtf8(queen) << QString::fromUtf8(clubs) << QString::fromUtf8(count)
                                << QString::fromUtf8(voidSaid);
        };
        add("Schafkopf", "en_US", Game::Schafkopf, false, true, "Ober of Acorns", "A&corns", "Leaves: 8 left",
            "North: void in Leaves");
        add("Schafkopf, chosen", "en_US", Game::Schafkopf, true, true, "Ober of Acorns", "A&corns",
            "Leaves: 8 left", "North: void in Leaves");
        add("Skat", "en_US", Game::Skat, false, false, "Queen of Clubs", "&Clubs", "Spades: 8 left",
            "Middlehand: void in Spades");
        add("Skat, chosen", "en_US", Game::Skat, true, true, "Ober of Acorns", "A&corns", "Leaves: 8 left",
            "Middlehand: void in Leaves");
        add("Doppelkopf, chosen", "en_US", Game::Doppelkopf, true, false, "Queen of Clubs", "&Clubs",
            "Spades: 12 left", "North: void in Spades");
        add("Hearts, chosen", "en_US", Game::Hearts, true, false, "Queen of Clubs", "&Clubs", "Spades: 13 left",
            "North: void in Spades");
        add("Schafkopf, German", "de_DE", Game::Schafkopf, false, true, "Eichel-Ober", "&Eichel", "Grün: noch 8",
            "Nord: kein Grün mehr");
        add("Skat, chosen, German", "de_DE", Game::Skat, true, true, "Eichel-Ober", "&Eichel", "Grün: noch 8",
            "Mittelhand: kein Grün mehr");
        add("Skat, German", "de_DE", Game::Skat, false, false, "Kreuz Dame", "&Kreuz", "Pik: noch 8",
            "Mittelhand: kein Pik mehr");
    }
    void germanFaces()
    {
        QFETCH(QString, locale);
        QFETCH(int, game);
        QFETCH(bool, chosen);
        QFETCH(bool, german);
        QFETCH(QString, queen);
        QFETCH(QString, clubs);
        QFETCH(QString, count);
        QFETCH(QString, voidSaid);
        if (locale != QLatin1String("en_US")) {
            QVERIFY(LoadStringTableFor(QLocale(locale)));
            m_window->close();
            QTRY_VERIFY(!m_window);
            init();
        }
        SetSetting(&SettingValues::ShowCardsLeft, 1);
        SetSetting(&SettingValues::GermanSuits, chosen ? 1 : 0);
        chooseGame(static_cast<Game>(game));
        const auto face = [](const char *set, const char *code) {
            return BuiltInPicture(QStringLiteral(":/cards/%1/%2").arg(QLatin1String(set), QLatin1String(code))).toImage();
        };
        CardImage *queenOfClubs = m_window->deck().card(CardGroup::Clubs, 10);
        CardImage *nineOfDiamonds = m_window->deck().card(CardGroup::Diamonds, 7);
        QCOMPARE(queenOfClubs->picture().toImage(), face(german ? "german-white" : "white", "QC"));
        // Doppelkopf's names go on with the copies left.
        QCOMPARE(queenOfClubs->accessibleName().section(QStringLiteral(", "), 0, 0), queen);
        QCOMPARE(m_window->menus().cardItems[1][4]->text(), clubs);
        QCOMPARE(m_window->cardsLeft().count(CardGroup::Spades)->accessibleName(), count);
        // The counts and the panel show the German signs as pictures.
        QCOMPARE(m_window->cardsLeft().count(CardGroup::Spades)->text().contains(QStringLiteral("german-leaves")),
                 german);
        // A marked card is grey, four colours give its index the suit's colour.
        // (Doppelkopf greys a face only once both copies are marked.)
        if (cards().copies() == 1) {
            mark("9D");
            QCOMPARE(nineOfDiamonds->picture().toImage(), face(german ? "german-grey" : "grey", "9D"));
            SetSetting(&SettingValues::FourColour, 1);
            QCOMPARE(nineOfDiamonds->picture().toImage(), face(german ? "german-grey4" : "grey4", "9D"));
            SetSetting(&SettingValues::FourColour, 0);
        }

        // The second seat shows out of spades at once.
        const int second = (cards().analysis().toPlay + 1) % cards().hand().seatCount();
        type(QStringLiteral("AS QC"));
        QVERIFY2(line("trick").contains(queen), qPrintable(line("trick")));
        const QString voidLine = QStringLiteral("void%1").arg(second);
        QCOMPARE(line(qPrintable(voidLine)), voidSaid);
        QCOMPARE(panel().findChild<QLabel *>(voidLine)->text().contains(QStringLiteral("german-leaves")), german);

        // The choice shows at once where the game leaves it to the user.
        SetSetting(&SettingValues::GermanSuits, chosen ? 0 : 1);
        const bool now = game == static_cast<int>(Game::Schafkopf) || (game == static_cast<int>(Game::Skat) && !chosen);
        CardImage *kingOfClubs = m_window->deck().card(CardGroup::Clubs, 11);
        QCOMPARE(kingOfClubs->picture().toImage(), face(now ? "german-white" : "white", "KC"));
        QCOMPARE(kingOfClubs->accessibleName().contains(QStringLiteral("Acorns")), now && locale == "en_US");
        QCOMPARE(line("trick").contains(QStringLiteral("Ober")), now);
        QCOMPARE(m_window->menus().cardItems[1][4]->text() == clubs, now == german);
    }

    void germanPanel()
    {
        QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("de_DE"))));
        m_window->close();
        QTRY_VERIFY(!m_window);
        init();
        chooseGame(Game::Skat);
        type(QStringLiteral("JC 7H"));
        QCOMPARE(line("turn"), QStringLiteral("Am Zug: Hinterhand"));
        QCOMPARE(line("void1"), QStringLiteral("Mittelhand: kein Trumpf mehr"));
    }

    // Off X11 (here the offscreen platform, as on Wayland) the watcher is greyed and
    // says why; a card it sees is entered as a typed code is: one step, the panel.
    void theTableWatcherOffX11AndItsEntries()
    {
        WatchController &watcher = m_window->tableWatcher();
        QMenu *game = menus().gameMenu;
        QMetaObject::invokeMethod(game, "aboutToShow");
        QVERIFY(!watcher.watchAction->isEnabled());
        QCOMPARE(watcher.watchAction->toolTip(), ResString(TextId::WatchNeedsX11));
        QVERIFY(!watcher.stopAction->isVisible());
        QCOMPARE(watcher.watchAction->text(), QStringLiteral("&Watch Table…"));

        chooseGame(Game::Hearts);
        const int steps = cards().history().count();
        const qsizetype sounds = m_player.plays.size();
        emit watcher.enter(card("2C"));
        QCOMPARE(cards().hand().plays, QList<CardId>{card("2C")});
        QCOMPARE(cards().history().count(), steps + 1);
        QCOMPARE(line("trick"), QStringLiteral("Trick: West Two of Clubs"));
        QVERIFY(m_player.plays.size() > sounds);
        // A refused entry (the card played already) says why, as a typed one does.
        emit watcher.enter(card("2C"));
        QCOMPARE(cards().hand().plays.size(), 1);
        QCOMPARE(line("note"), QStringLiteral("Two of Clubs has already been played."));

        panel().showWatching(QStringLiteral("Watching: 7 of 52 known"), QStringLiteral("Watching the table of sol: 7 of 52 cards known"));
        QCOMPARE(line("watching"), QStringLiteral("Watching the table of sol: 7 of 52 cards known"));
        // The line stays while the hand changes.
        type(QStringLiteral("3C"));
        QCOMPARE(line("watching"), QStringLiteral("Watching the table of sol: 7 of 52 cards known"));
    }
};

QTEST_MAIN(TestPlayPanel)
#include "tst_playpanel.moc"

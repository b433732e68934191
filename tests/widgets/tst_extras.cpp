/*
 * Drives the main strip window through mouse clicks, key clicks, menu actions and setting changes.
 * The tests then read the card tracker's states, the undo and redo texts, the count labels, the
 * accessible names and the sounds the recording player heard. init starts the application afresh
 * from a first-run state, with splash, tips and shrinking off. It installs the recording player,
 * waits until the window is active and drops the sounds played while starting. cleanup closes the
 * window, waits until it is destroyed and restores US English texts. restartIn repeats that close
 * and start with another string table, so menus and names are built in the new language.
 */
#include "recordingplayer.h"
#include "testsupport.h"
#include "windowsupport.h"

#include "app/application.h"
#include "model/text/stringtable.h"
#include "platform/sound/soundeffects.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/cardkeyboard.h"
#include "ui/deck/cardsleftview.h"
#include "ui/deck/deckview.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/common/secondarywindow.h"
#include "ui/strip/stripwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

// Undo and redo, the counts of cards left, keyboard entry and what screen readers hear.
class TestExtras : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    // Held as a QPointer, so the tests can wait for it to turn null once the closed window is
    // destroyed.
    QPointer<StripWindow> m_window;

    CardTracker &cards() { return m_window->cards(); }
    CardState state(CardGroup group, int rank) { return cards().state({group, rank}); }
    void click(CardGroup group, int rank, Qt::MouseButton button = Qt::LeftButton)
    {
        CardImage *card = m_window->deck().card(group, rank);
        // Sends a separate press and release with the given button at point 3,3, inside the card
        // near its top-left corner.
        QTest::mousePress(card, button, {}, QPoint(3, 3));
        QTest::mouseRelease(card, button, {}, QPoint(3, 3));
    }
    // Index 0 of the card menu is the undo action and index 1 is redo, as the tests use them.
    QAction *cardMenuEntry(int index) { return m_window->menus().cardMenu->actions().at(index); }
    // Indexed by submenu, then item. The tests show (1,1) clearing Spades, (1,2) clearing Hearts,
    // (2,0) marking all cards and (0,1) putting the queen back to normal.
    QAction *groupItem(int submenu, int item) { return m_window->menus().cardItems[submenu][item]; }
    // Only file names are kept, so comparisons against "card.wav" do not depend on where the
    // sounds are installed.
    QStringList played() const
    {
        QStringList names;
        for (const RecordingPlayer::Play &play : m_player.plays)
            names << QFileInfo(play.path).fileName();
        return names;
    }
    void type(const QString &keys)
    {
        // Each character is its own key click to the window: "10h" sends three clicks.
        for (QChar key : keys)
            QTest::keyClick(m_window, key.toLatin1());
    }
    QLabel *count(CardGroup group) { return m_window->cardsLeft().count(group); }
    // Found by object name; it shows the code typed so far.
    QLabel *overlay() { return m_window->findChild<QLabel *>(QStringLiteral("typedCode")); }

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
        // Key clicks go to the active window, so each test waits for activation before it types.
        QTRY_VERIFY(m_window->isActiveWindow());
        // Sounds from starting up are dropped, so each test counts only its own.
        m_player.plays.clear();
    }

    void cleanup()
    {
        if (m_window)
            m_window->close();
        // Waits until the window is destroyed, not merely asked to close.
        QTRY_VERIFY(!m_window);
        SetWavePlayer(nullptr);
        // Restores the default texts for the next test, whatever restartIn loaded.
        QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("en_US"))));
    }

    // The strip as it starts in a language: its menus and names in that language's texts.
    void restartIn(const char *locale)
    {
        m_window->close();
        QTRY_VERIFY(!m_window);
        QVERIFY(LoadStringTableFor(QLocale(QLatin1String(locale))));
        // init then builds a new window and menus from the newly loaded table, and clears the
        // recorded sounds again.
        init();
    }
    QString accessibleName(QObject *object)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
        // Gives an empty string when the object has no accessible interface.
        return face ? face->text(QAccessible::Name) : QString();
    }
    QString menuEntryName(QMenu *menu, int index)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(menu);
        // Reads the screen-reader name of the menu entry at index. An index with no entry gives an
        // empty string.
        return face && face->child(index) ? face->child(index)->text(QAccessible::Name) : QString();
    }

    // Each kind of step is named in the card menu; undo and redo sound like a click.
    void undoAndRedoNameTheirSteps()
    {
        QAction *undo = cardMenuEntry(0);
        QAction *redo = cardMenuEntry(1);
        // A fresh start has no history, so both actions begin disabled.
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());

        // Rank indexes start at the two, so index 10 is the queen; a left click clears her.
        click(CardGroup::Spades, 10);
        QCOMPARE(undo->text(), QStringLiteral("Undo Queen of Spades"));
        QVERIFY(undo->isEnabled() && !redo->isEnabled());
        groupItem(1, 1)->trigger();
        QCOMPARE(undo->text(), QStringLiteral("Undo Clear Spades"));
        click(CardGroup::Hearts, 0, Qt::MiddleButton); // changes nothing: no step
        QCOMPARE(undo->text(), QStringLiteral("Undo Clear Spades"));

        m_player.plays.clear();
        undo->trigger();
        QCOMPARE(played(), QStringList{QStringLiteral("card.wav")});
        // Undoing "Clear Spades" restores the two, but the queen stays cleared because she was
        // cleared in an earlier, separate step.
        QCOMPARE(state(CardGroup::Spades, 0), CardState::Normal);
        QCOMPARE(state(CardGroup::Spades, 10), CardState::Cleared);
        QCOMPARE(redo->text(), QStringLiteral("Redo Clear Spades"));
        undo->trigger();
        QCOMPARE(state(CardGroup::Spades, 10), CardState::Normal);
        QVERIFY(!undo->isEnabled());
        QCOMPARE(redo->text(), QStringLiteral("Redo Queen of Spades"));
        redo->trigger();
        QCOMPARE(state(CardGroup::Spades, 10), CardState::Cleared);
        // Undo, undo and redo each played one card sound: three in all.
        QCOMPARE(played().size(), 3);

        // "All" is one step over the five groups.
        groupItem(2, 0)->trigger();
        QCOMPARE(undo->text(), QStringLiteral("Undo Mark All"));
        QVERIFY(!redo->isEnabled()); // a new change drops what could be redone
        undo->trigger();
        // Undoing "Mark All" returns each card to its state before that step: the joker back to
        // normal, the queen still cleared.
        QCOMPARE(state(CardGroup::Jokers, 1), CardState::Normal);
        QCOMPARE(state(CardGroup::Spades, 10), CardState::Cleared);
    }

    // In German the history's own words name the step, in German order, in the
    // menu and for screen readers alike.
    void undoAndRedoNameTheStepInTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("undoCard");
        QTest::addColumn<QString>("undoGroup");
        QTest::addColumn<QString>("redoGroup");
        QTest::addColumn<QString>("undoAll");
        QTest::addColumn<QString>("bareUndo");
        QTest::newRow("English") << "en_US"
                                 << "Undo Queen of Spades"
                                 << "Undo Clear Spades"
                                 << "Redo Clear Spades"
                                 << "Undo Mark All"
                                 << "Undo";
        QTest::newRow("German") << "de_DE"
                                << "Rückgängig: Pik Dame"
                                << "Rückgängig: Pik entfernen"
                                << "Wiederholen: Pik entfernen"
                                << "Rückgängig: Alle markieren"
                                << "Rückgängig";
    }
    void undoAndRedoNameTheStepInTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, undoCard);
        QFETCH(QString, undoGroup);
        QFETCH(QString, redoGroup);
        QFETCH(QString, undoAll);
        QFETCH(QString, bareUndo);
        restartIn(locale.toLatin1().constData());
        QAction *undo = cardMenuEntry(0);
        QAction *redo = cardMenuEntry(1);
        QMenu *menu = m_window->menus().cardMenu;
        // With nothing to undo, the entry shows only the bare word.
        QCOMPARE(undo->text(), bareUndo);

        click(CardGroup::Spades, 10);
        QCOMPARE(undo->text(), undoCard);
        // The screen-reader name of the entry must match the action's text.
        QCOMPARE(menuEntryName(menu, 0), undoCard);
        groupItem(1, 1)->trigger();
        QCOMPARE(undo->text(), undoGroup);
        QCOMPARE(menuEntryName(menu, 0), undoGroup);
        undo->trigger();
        QCOMPARE(redo->text(), redoGroup);
        QCOMPARE(menuEntryName(menu, 1), redoGroup);
        groupItem(2, 0)->trigger();
        QCOMPARE(undo->text(), undoAll);
    }

    void undoKeys_data()
    {
        QTest::addColumn<int>("redoKey");
        QTest::addColumn<int>("redoModifiers");
        // Both redo shortcuts are tried after the same Ctrl+Z undo.
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
    }
    void undoKeys()
    {
        QFETCH(int, redoKey);
        QFETCH(int, redoModifiers);
        // A right click marks the card, which is the state redo must bring back.
        click(CardGroup::Diamonds, 5, Qt::RightButton);
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(state(CardGroup::Diamonds, 5), CardState::Normal);
        QTest::keyClick(m_window, Qt::Key(redoKey), Qt::KeyboardModifiers(redoModifiers));
        QCOMPARE(state(CardGroup::Diamonds, 5), CardState::Marked);
    }

    void undoFollowsTheSoundSwitches()
    {
        // Two steps are made so that two undos can run under different sound switches.
        click(CardGroup::Clubs, 3);
        click(CardGroup::Clubs, 4);
        m_player.plays.clear();
        // The first undo runs with all sound off.
        SetSetting(&SettingValues::SoundOnOff, 0);
        cardMenuEntry(0)->trigger();
        SetSetting(&SettingValues::SoundOnOff, 1);
        // The second runs with sound on but the card effect's own switch off. Neither may play,
        // and both must still undo.
        ProgramSettings::instance().setSoundSwitch(SoundSlot(SoundEffect::Card), 0);
        cardMenuEntry(0)->trigger();
        QCOMPARE(state(CardGroup::Clubs, 3), CardState::Normal);
        QVERIFY(m_player.plays.isEmpty());
    }

    // In every layout the counts stand in cells of their own, apart from every
    // card, and follow every change at once.
    // Each count shows its suit's sign (the jokers a star) and says to a screen
    // reader what it counts, in the language of the texts, in every deck.
    void countsShowTheirSignAndSayTheirSuit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("deck");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        const auto row = [](const char *tag, const char *locale, int deck, CardGroup group, const char *text,
                            const char *name) {
            QTest::newRow(tag) << QString::fromLatin1(locale) << deck << int(group) << QString::fromUtf8(text)
                               << QString::fromUtf8(name);
        };
        // A 54-card deck holds 13 cards of each suit, so clearing the ace leaves 12; the two
        // jokers become one.
        row("en spades", "en_US", 54, CardGroup::Spades, "♠ 12", "Spades: 12 left");
        row("en hearts", "en_US", 54, CardGroup::Hearts, "♥ 12", "Hearts: 12 left");
        row("en diamonds", "en_US", 54, CardGroup::Diamonds, "♦ 12", "Diamonds: 12 left");
        row("en clubs", "en_US", 54, CardGroup::Clubs, "♣ 12", "Clubs: 12 left");
        row("en jokers", "en_US", 54, CardGroup::Jokers, "★ 1", "Jokers: 1 left");
        // The 24-card deck has six clubs, so clearing the ace leaves five.
        row("en 24 cards", "en_US", 24, CardGroup::Clubs, "♣ 5", "Clubs: 5 left");
        row("de spades", "de_DE", 54, CardGroup::Spades, "♠ 12", "Pik: noch 12");
        row("de diamonds", "de_DE", 54, CardGroup::Diamonds, "♦ 12", "Karo: noch 12");
        row("de jokers", "de_DE", 54, CardGroup::Jokers, "★ 1", "Joker: noch 1");
        // The 32-card deck has eight hearts, so clearing the ace leaves seven.
        row("de 32 cards", "de_DE", 32, CardGroup::Hearts, "♥ 7", "Herz: noch 7");
    }
    void countsShowTheirSignAndSayTheirSuit()
    {
        QFETCH(QString, locale);
        QFETCH(int, deck);
        QFETCH(int, group);
        QFETCH(QString, text);
        QFETCH(QString, name);
        restartIn(locale.toLatin1().constData());
        SetSetting(&SettingValues::Deck, deck);
        SetSetting(&SettingValues::ShowCardsLeft, 1);
        const CardGroup cardGroup = static_cast<CardGroup>(group);
        click(cardGroup, GroupSize(cardGroup) - 1); // the ace, or the small joker
        QLabel *label = count(cardGroup);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), text);
        // Checks both the widget's accessibleName property and what the accessibility interface
        // reports.
        QCOMPARE(label->accessibleName(), name);
        QCOMPARE(accessibleName(label), name);
    }

    void cardsLeftFollowEveryChange_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("vertical") << 0;
        QTest::newRow("narrow vertical") << 1;
        QTest::newRow("horizontal") << 2;
        QTest::newRow("narrow horizontal") << 3;
    }
    void cardsLeftFollowEveryChange()
    {
        QFETCH(int, layout);
        // The layout is set before the counts are shown, so they are placed in that layout.
        SetSetting(&SettingValues::CardLayout, layout);
        QAction *item = m_window->menus().cardsLeftAction;
        QVERIFY(!count(CardGroup::Spades)->isVisible());
        item->trigger();
        // The menu action writes the setting and shows itself checked.
        QCOMPARE(Settings().ShowCardsLeft, 1);
        QVERIFY(item->isChecked());

        QList<QRect> taken;
        // Collects the rectangles of every card and both menu pictures.
        m_window->deck().forEachCard([&](CardGroup, int, CardImage *card) { taken << card->geometry(); });
        taken << m_window->menuPictures[0]->geometry() << m_window->menuPictures[1]->geometry();
        for (CardGroup group : AllCardGroups) {
            QLabel *label = count(group);
            QVERIFY(label->isVisible());
            // Each count must lie inside the window and overlap no card, no picture and no count
            // placed before it. Each is added to the list after it is checked.
            QVERIFY2(m_window->rect().contains(label->geometry()), qPrintable(GroupName(group)));
            for (const QRect &other : taken)
                QVERIFY2(!other.intersects(label->geometry()), qPrintable(GroupName(group)));
            taken << label->geometry();
        }

        // The widest count, sign and two digits, fits its plate.
        for (CardGroup group : AllCardGroups) {
            QLabel *label = count(group);
            // At this point every count reads 13 or less, so "♠ 13", a sign and two digits, is the
            // widest text measured.
            const int widest = QFontMetrics(label->font()).horizontalAdvance(label->text());
            QVERIFY2(widest <= label->width(), qPrintable(QStringLiteral("%1: %2 px of text on a plate of %3")
                                                              .arg(GroupName(group))
                                                              .arg(widest)
                                                              .arg(label->width())));
        }

        QCOMPARE(count(CardGroup::Spades)->text(), QStringLiteral("♠ 13"));
        click(CardGroup::Spades, 10);
        // Clearing the queen lowers the count from 13 to 12; marking the king leaves it at 12.
        click(CardGroup::Spades, 11, Qt::RightButton); // marked: still in play
        QCOMPARE(count(CardGroup::Spades)->text(), QStringLiteral("♠ 12"));
        QCOMPARE(count(CardGroup::Spades)->accessibleName(), QStringLiteral("Spades: 12 left"));
        // Clearing Hearts drops their count to 0 at once.
        groupItem(1, 2)->trigger();
        QCOMPARE(count(CardGroup::Hearts)->text(), QStringLiteral("♥ 0"));
        // The typed code clears one of the two jokers; Ctrl+Z then brings the count back to 2.
        type(QStringLiteral("bj"));
        QCOMPARE(count(CardGroup::Jokers)->text(), QStringLiteral("★ 1"));
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(count(CardGroup::Jokers)->text(), QStringLiteral("★ 2"));

        // A second trigger turns the counts off again and writes 0.
        item->trigger();
        QCOMPARE(Settings().ShowCardsLeft, 0);
        QVERIFY(!count(CardGroup::Spades)->isVisible());
    }

    // With the counts on, docking keeps the cells' shape: the strip is as much narrower.
    void dockingMakesRoomForTheCounts()
    {
        SetSetting(&SettingValues::CardLayout, 0);
        // The width is measured before the counts are switched on.
        const int without = m_window->outer().Width();
        SetSetting(&SettingValues::ShowCardsLeft, 1);
        // Setting the layout again after switching the counts on makes the strip take its new
        // size.
        SetSetting(&SettingValues::CardLayout, 0);
        // The width follows the height: a height of 800 gives floor(800 / 16 × 4) = 200.
        QCOMPARE(m_window->outer().Width(), int(std::floor(m_window->outer().Height() / 16.0 * 4.0)));
        QVERIFY(m_window->outer().Width() < without);
    }

    void typedCodesActLikeClicks()
    {
        const QString title = m_window->windowTitle();
        // A rank alone shows upper case in the overlay and does not touch the window title.
        type(QStringLiteral("q"));
        QVERIFY(overlay()->isVisible());
        QCOMPARE(overlay()->text(), QStringLiteral("Q"));
        QCOMPARE(m_window->windowTitle(), title);
        // The suit letter completes the code, which acts like a click and hides the overlay.
        type(QStringLiteral("s"));
        QVERIFY(!overlay()->isVisible());
        QCOMPARE(state(CardGroup::Spades, 10), CardState::Cleared);
        QCOMPARE(played(), QStringList{QStringLiteral("card.wav")});
        QCOMPARE(cardMenuEntry(0)->text(), QStringLiteral("Undo Queen of Spades"));

        // A two-character rank: "10" then "h" clears rank index 8, the ten of hearts.
        type(QStringLiteral("10"));
        QCOMPARE(overlay()->text(), QStringLiteral("10"));
        type(QStringLiteral("h"));
        QCOMPARE(state(CardGroup::Hearts, 8), CardState::Cleared);
        // "T" also stands for the ten, and upper-case letters are read as well.
        type(QStringLiteral("TD"));
        QCOMPARE(state(CardGroup::Diamonds, 8), CardState::Cleared);

        // Shift on the last key marks, as a right click does.
        type(QStringLiteral("a"));
        QTest::keyClick(m_window, Qt::Key_C, Qt::ShiftModifier);
        QCOMPARE(state(CardGroup::Clubs, 12), CardState::Marked);
        type(QStringLiteral("s"));
        QTest::keyClick(m_window, Qt::Key_J, Qt::ShiftModifier);
        QCOMPARE(state(CardGroup::Jokers, 1), CardState::Marked);

        // A half-typed code goes with Escape or Backspace; a wrong one goes by itself.
        m_player.plays.clear();
        for (Qt::Key drop : {Qt::Key_Escape, Qt::Key_Backspace}) {
            // The half-typed code is dropped, so the "h" that follows acts alone and the king of
            // hearts stays normal.
            type(QStringLiteral("k"));
            QVERIFY(overlay()->isVisible());
            QTest::keyClick(m_window, drop);
            QVERIFY(!overlay()->isVisible());
            type(QStringLiteral("h"));
            QCOMPARE(state(CardGroup::Hearts, 11), CardState::Normal);
        }
        // A wrong suit letter drops the code without any key to clear it.
        type(QStringLiteral("qx"));
        QVERIFY(!overlay()->isVisible());
        type(QStringLiteral("1s"));
        // Dropped and wrong codes play no sound.
        QVERIFY(m_player.plays.isEmpty());
        // Five steps were taken: queen of spades, ten of hearts, ten of diamonds, the marked ace
        // of clubs and the marked joker.
        QCOMPARE(cards().history().count(), 5);
    }

    // Tab and the arrows go over the cards as the layout shows them; Space acts on the one framed.
    void tabAndArrowsMoveTheFocus()
    {
        // Gives the code of the card that has focus, or an empty string when focus is on no card.
        const auto focused = [this] {
            QString code;
            m_window->deck().forEachCard([&](CardGroup group, int rank, CardImage *card) {
                if (card->hasFocus())
                    code = CardCode({group, rank});
            });
            return code;
        };
        SetSetting(&SettingValues::CardLayout, 0);
        // In layout 0 the first Tab lands on the two of spades.
        QTest::keyClick(m_window, Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("2S"));
        CardImage *two = m_window->deck().card(CardGroup::Spades, 0);
        QCOMPARE(two->grab().toImage().pixelColor(1, 1), QColor(255, 200, 0)); // the focus frame
        // Later keys go to whatever now has focus, since focus has left the window itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("2D")); // the next cell of the row
        // Rows run by rank and cells by suit: Down goes from 2D to 3D, Right from 3D to 3C, and
        // Left twice from 3C reaches 3S.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("3D"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("3C"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); // nothing further left
        QCOMPARE(focused(), QStringLiteral("3S"));
        // Space clears the framed card and Shift+Space marks it, each with one sound.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(state(CardGroup::Spades, 1), CardState::Cleared);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(state(CardGroup::Spades, 1), CardState::Marked);
        QCOMPARE(played().size(), 2);

        // Backwards from the first card: the card menu's picture in the last row, then the small joker.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("2S"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(m_window->menuPictures[1]->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), QStringLiteral("SJ"));

        // In the narrow horizontal layout the small joker's row ends with the card
        // menu's picture; after it, the next cell of the first row is the next spade.
        SetSetting(&SettingValues::CardLayout, 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(m_window->menuPictures[1]->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("3S"));
    }

    // Another deck closes up in the strip: its lowest card first, the menu
    // pictures in the last row, which ends at the window's bottom; the others hidden.
    void decksCloseUpInTheStrip_data()
    {
        QTest::addColumn<int>("deck");
        QTest::addColumn<int>("rows");
        // Each deck fits a different number of rows into the same strip.
        QTest::newRow("32") << 32 << 9;
        QTest::newRow("24") << 24 << 7;
        QTest::newRow("52") << 52 << 14;
    }
    void decksCloseUpInTheStrip()
    {
        QFETCH(int, deck);
        QFETCH(int, rows);
        SetSetting(&SettingValues::Deck, deck);
        QCOMPARE(cards().deck(), deck);
        // The height of one row: a window 900 high with 9 rows gives cells of 100.
        const int cell = m_window->height() / rows;
        for (CardId card : AllCards()) {
            CardImage *image = m_window->deck().card(card);
            // A card is visible exactly when it belongs to the chosen deck.
            QCOMPARE(image->isVisible(), InDeck(card, deck));
        }
        const CardId lowest{CardGroup::Spades, FirstRankInDeck(deck)};
        // The deck's lowest spade must sit in the first row.
        QVERIFY(m_window->deck().card(lowest)->y() < cell);
        const QRect menu = m_window->menuPictures[1]->geometry();
        // The gap below the menu picture may be at most a fifth of a cell plus 2 pixels: 22 for a
        // cell of 100.
        QVERIFY2(m_window->height() - menu.bottom() <= cell / 5 + 2, qPrintable(QString::number(menu.bottom())));
        // Typed codes and group commands act on the deck's cards alone.
        type(QStringLiteral("2h"));
        // The twos belong only to decks of 52 or more cards, so elsewhere the code and the Clear
        // command leave them untouched.
        QCOMPARE(state(CardGroup::Hearts, 0), deck >= 52 ? CardState::Cleared : CardState::Normal);
        groupItem(1, 1)->trigger();
        QCOMPARE(state(CardGroup::Spades, 0), deck >= 52 ? CardState::Cleared : CardState::Normal);
        // The ace of spades is in every deck tested, so Clear always reaches it.
        QCOMPARE(state(CardGroup::Spades, 12), CardState::Cleared);
    }

    // While cards are played, another deck is asked for first; a No keeps the deck and the setting.
    void anotherDeckIsAskedFor()
    {
        QStringList asked;
        bool answer = false;
        // The question hook records each question's text and answers with the current value of
        // answer.
        SetQuestionForTesting([&](QWidget *, const QString &text, const QString &) {
            asked << text;
            return answer;
        });
        // Nothing has been played yet, so the change goes through without a question.
        SetSetting(&SettingValues::Deck, 32); // nothing played yet: no question
        QVERIFY(asked.isEmpty());
        click(CardGroup::Spades, 12);
        SetSetting(&SettingValues::Deck, 24);
        QCOMPARE(asked, QStringList{QStringLiteral("Another deck puts every card back in play. Change the deck?")});
        // A No keeps the deck, the stored setting and the card already played.
        QCOMPARE(cards().deck(), 32);
        QCOMPARE(Settings().Deck, 32);
        QCOMPARE(state(CardGroup::Spades, 12), CardState::Cleared);
        answer = true;
        SetSetting(&SettingValues::Deck, 24);
        QCOMPARE(cards().deck(), 24);
        // A Yes changes the deck and puts every card back in play.
        QCOMPARE(state(CardGroup::Spades, 12), CardState::Normal);
        QVERIFY(!cardMenuEntry(0)->isEnabled()); // a new deck has no history
        // Removes the hook so later tests get the ordinary question.
        SetQuestionForTesting(nullptr);
    }

    void fourColoursAndOpacityFollowTheirSettings()
    {
        CardImage *club = m_window->deck().card(CardGroup::Clubs, 12);
        // A QPixmap's cache key identifies the pixmap. It must change when four colours are turned
        // on and come back when they are turned off.
        const qint64 twoColours = club->picture().cacheKey();
        SetSetting(&SettingValues::FourColour, 1);
        QVERIFY(club->picture().cacheKey() != twoColours);
        // Clubs turn green: more green than red or blue in the face's ink.
        const QImage face = club->picture().toImage();
        qint64 green = 0, red = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const QColor c = face.pixelColor(x, y);
                // Only opaque, dark pixels count as ink: alpha above 200 and value below 0.8.
                if (c.alpha() > 200 && c.valueF() < 0.8) {
                    // A pixel counts as green or red only when that channel leads the other by
                    // more than 40.
                    green += c.green() > c.red() + 40;
                    red += c.red() > c.green() + 40;
                }
            }
        // At least 51 green ink pixels and not one red.
        QVERIFY2(green > 50 && red == 0, qPrintable(QStringLiteral("%1 green, %2 red").arg(green).arg(red)));
        SetSetting(&SettingValues::FourColour, 0);
        QCOMPARE(club->picture().cacheKey(), twoColours);

        SetSetting(&SettingValues::Opacity, 60);
        // An opacity setting of 60 gives a window opacity of 0.6.
        QCOMPARE(m_window->windowOpacity(), 0.6);
    }

    // The fifth tab of Options writes the new settings and nothing else; what
    // this desktop cannot do is greyed, the opacity saying why.
    void optionsHaveAnExtrasTab()
    {
        auto *options = new OptionsDialog(m_window);
        options->fillControls();
        options->show();
        QVERIFY(QTest::qWaitForWindowExposed(options));
        // The Extras tab is the fifth, at index 4.
        QCOMPARE(options->tabs->count(), 5);
        QCOMPARE(options->tabs->tabText(4), QStringLiteral("Extras"));
        QCOMPARE(options->deckFrame->title(), QStringLiteral("Deck"));
        QVERIFY(options->deckOptions[0]->isChecked());
        QCOMPARE(options->deckOptions[2]->text(), QStringLiteral("&32 cards: seven to ace (Skat, Piquet, Belote)"));
        QCOMPARE(options->opacitySlider->value(), 100);
        m_player.plays.clear();

        // Clicking a deck choice applies at once: setting, tracker and a check sound, with no OK
        // needed.
        options->deckOptions[2]->click();
        QCOMPARE(Settings().Deck, 32);
        QCOMPARE(cards().deck(), 32);
        QCOMPARE(played(), QStringList{QStringLiteral("check.wav")});
        options->fourColourBox->click();
        QCOMPARE(Settings().FourColour, 1);
        QCOMPARE(options->germanSuitsBox->text(), QStringLiteral("German-suited cards for &Skat (Schafkopf always shows them)"));
        QVERIFY(!options->germanSuitsBox->isChecked());
        // German suits can be turned on while four colours stay on.
        options->germanSuitsBox->click();
        QCOMPARE(Settings().GermanSuits, 1);
        QCOMPARE(Settings().FourColour, 1);
        // The box and the menu's cards-left action share one setting, so the action shows checked.
        options->cardsLeftBox->click();
        QCOMPARE(Settings().ShowCardsLeft, 1);
        QVERIFY(m_window->menus().cardsLeftAction->isChecked());

        // The offscreen platform has neither struts nor a compositor.
        QVERIFY(!options->reserveEdgeBox->isEnabled());
        QVERIFY(!options->opacitySlider->isEnabled());
        QCOMPARE(options->opacitySlider->toolTip(),
                 QStringLiteral("Needs a desktop that draws windows translucent (a compositor)"));
        options->close();
        // Waits until no options dialog is open any more.
        QTRY_VERIFY(!IsOpen<OptionsDialog>());
    }

    // What a screen reader reads (the change itself is announced on a desktop with
    // an accessibility bus: the end-to-end tests hear it).
    void accessibleNamesSayTheState()
    {
        CardImage *queen = m_window->deck().card(CardGroup::Spades, 10);
        const auto read = [queen] { return QAccessible::queryAccessibleInterface(queen)->text(QAccessible::Name); };
        QCOMPARE(read(), QStringLiteral("Queen of Spades"));
        click(CardGroup::Spades, 10);
        // The accessible name gains the state after the card's name.
        QCOMPARE(read(), QStringLiteral("Queen of Spades, cleared"));
        click(CardGroup::Spades, 10, Qt::RightButton);
        QCOMPARE(read(), QStringLiteral("Queen of Spades, marked"));
        // Ctrl+Z undoes the mark, and the name reads cleared again.
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(read(), QStringLiteral("Queen of Spades, cleared"));
        // This group item puts the queen back to normal, and the name loses its suffix.
        groupItem(0, 1)->trigger();
        QCOMPARE(read(), QStringLiteral("Queen of Spades"));
    }
};

QTEST_MAIN(TestExtras)
#include "tst_extras.moc"

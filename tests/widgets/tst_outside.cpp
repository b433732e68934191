#include "platform/session/endsignals.h"
#include "recordingplayer.h"
#include "testsupport.h"
#include "windowsupport.h"

#include "app/application.h"
#include "model/cards/commandline.h"
#include "model/settings/settingsstore.h"
#include "model/text/stringtable.h"
#include "platform/session/globalkeys.h"
#include "platform/session/oneinstance.h"
#include "platform/sound/soundeffects.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/common/secondarywindow.h"
#include "ui/common/shrinkingclose.h"
#include "ui/strip/stripwindow.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <functional>
#include <utility>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(StripCommand)
Q_DECLARE_METATYPE(CardState)

namespace {
using Kind = StripCommand::Kind;

StripCommand Play(CardGroup group, int rank)
{
    return {Kind::Play, {group, rank}};
}
StripCommand Mark(CardGroup group, int rank)
{
    return {Kind::Mark, {group, rank}};
}
StripCommand Bare(Kind kind)
{
    return {kind, {}};
}
constexpr CardId QueenOfSpades{CardGroup::Spades, 10};
constexpr CardId KingOfHearts{CardGroup::Hearts, 11};

// A later start, run beside the event loop that answers it; meanwhile runs on that loop while it waits.
OneInstance::HandOver LaterStart(const QString &path, const QStringList &arguments,
                                 const std::function<void()> &meanwhile = {})
{
    OneInstance::HandOver result = OneInstance::HandOver::NoAnswer;
    QThread *thread = QThread::create([&] { result = OneInstance(path).handOver(arguments, 10000); });
    thread->start();
    if (!QTest::qWaitFor(
            [&] {
                if (meanwhile)
                    meanwhile();
                return thread->isFinished();
            },
            15000))
        qFatal("the later start never ended");
    delete thread;
    return result;
}

bool HandOver(const QString &path, const QStringList &arguments)
{
    return LaterStart(path, arguments) == OneInstance::HandOver::Done;
}

// What a killed program leaves: a lock naming a process that is gone, and a
// socket file nobody listens at.
void LeaveWhatAKilledProgramLeaves(const QString &path)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    QFile lock(path + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(child) + "\norvane-tallyboard\n\n");
    lock.close();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(size_t(name.size()) < sizeof(address.sun_path));
    memcpy(address.sun_path, name.constData(), name.size());
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(path));
}
} // namespace

// Commands and endings from outside the strip: what the strip carries out, the
// quiet end, the session's save, one strip per user and display, the focus kept
// in the game, and their switches in Options.
class TestOutside : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    QPointer<StripWindow> m_window;
    QTemporaryDir m_runtime;

    CardState state(CardId card) { return m_window->cards().state(card); }
    QStringList sounds() const
    {
        QStringList names;
        for (const RecordingPlayer::Play &play : m_player.plays)
            names << QFileInfo(play.path).fileName();
        return names;
    }
    QString serverPath() const { return m_runtime.filePath(QStringLiteral("strip")); }

private slots:
    void init()
    {
        StartFromFirstRun();
        SetSetting(&SettingValues::SplashOnOff, 0);
        SetSetting(&SettingValues::TipsOnOff, 0);
        SetSetting(&SettingValues::ShrinkWindow, 0);
        m_player = RecordingPlayer();
        SetWavePlayer(&m_player);
        Application::instance().start();
        m_window = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_player.plays.clear();
    }

    void cleanup()
    {
        if (m_window && !IsUnloading(m_window)) {
            m_window->close();
            QTRY_VERIFY(!m_window || IsUnloading(m_window));
        }
        delete m_window;
        SetWavePlayer(nullptr);
        SetMessageBoxForTesting(nullptr);
        QFile::remove(serverPath() + QStringLiteral(".lock"));
        QFile::remove(serverPath());
    }

    // Each command as the strip carries it out: plays and marks as typed codes
    // (and their sound), undo and redo as the card menu's, the new hand as one step.
    void carryOut_data()
    {
        QTest::addColumn<QList<StripCommand>>("commands");
        QTest::addColumn<CardState>("queen");
        QTest::addColumn<CardState>("king");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("undoText");

        const QString card = QStringLiteral("card.wav");
        QTest::newRow("play clears") << QList<StripCommand>{Play(CardGroup::Spades, 10)} << CardState::Cleared
                                     << CardState::Normal << QStringList{card} << "Undo Queen of Spades";
        QTest::newRow("play again brings back")
            << QList<StripCommand>{Play(CardGroup::Spades, 10), Play(CardGroup::Spades, 10)} << CardState::Normal
            << CardState::Normal << QStringList{card, card} << "Undo Queen of Spades";
        QTest::newRow("mark marks") << QList<StripCommand>{Mark(CardGroup::Hearts, 11)} << CardState::Normal
                                    << CardState::Marked << QStringList{card} << "Undo King of Hearts";
        QTest::newRow("undo takes the last back")
            << QList<StripCommand>{Play(CardGroup::Spades, 10), Mark(CardGroup::Hearts, 11), Bare(Kind::Undo)}
            << CardState::Cleared << CardState::Normal << QStringList{card, card, card} << "Undo Queen of Spades";
        QTest::newRow("redo does it again")
            << QList<StripCommand>{Mark(CardGroup::Hearts, 11), Bare(Kind::Undo), Bare(Kind::Redo)}
            << CardState::Normal << CardState::Marked << QStringList{card, card, card} << "Undo King of Hearts";
        QTest::newRow("undo with nothing to undo") << QList<StripCommand>{Bare(Kind::Undo)} << CardState::Normal
                                                   << CardState::Normal << QStringList{} << "Undo";
        QTest::newRow("new hand puts every card back, as one step")
            << QList<StripCommand>{Play(CardGroup::Spades, 10), Mark(CardGroup::Hearts, 11), Bare(Kind::NewHand)}
            << CardState::Normal << CardState::Normal << QStringList{card, card, QStringLiteral("shuffle.wav")}
            << "Undo New Hand";
        QTest::newRow("new hand taken back")
            << QList<StripCommand>{Play(CardGroup::Spades, 10), Bare(Kind::NewHand), Bare(Kind::Undo)}
            << CardState::Cleared << CardState::Normal << QStringList{card, QStringLiteral("shuffle.wav"), card}
            << "Undo Queen of Spades";
    }

    void carryOut()
    {
        QFETCH(QList<StripCommand>, commands);
        QFETCH(CardState, queen);
        QFETCH(CardState, king);
        QFETCH(QStringList, heard);
        QFETCH(QString, undoText);
        for (const StripCommand &command : commands)
            m_window->carryOut(command);
        QCOMPARE(state(QueenOfSpades), queen);
        QCOMPARE(state(KingOfHearts), king);
        QCOMPARE(sounds(), heard);
        QCOMPARE(m_window->findChild<QAction *>(QStringLiteral("undoAction"))->text(), undoText);
    }

    // As a typed code: a card out of the game is no card, and nothing sounds.
    void aCardOutOfTheDeckIsNoCard()
    {
        SetSetting(&SettingValues::Deck, 52);
        QCOMPARE(m_window->cards().deck(), 52);
        m_player.plays.clear();
        m_window->carryOut(Play(CardGroup::Jokers, 0));
        QCOMPARE(state({CardGroup::Jokers, 0}), CardState::Normal);
        QVERIFY(sounds().isEmpty());
    }

    void newHandResetsEveryGroup()
    {
        for (CardGroup group : AllCardGroups)
            m_window->cards().setState({group, 0}, CardState::Marked);
        m_window->newHand();
        for (CardId card : AllCards())
            QCOMPARE(state(card), CardState::Normal);
        QCOMPARE(m_window->cards().history().undoText(), QStringLiteral("New Hand"));
    }

    void toggleHidesAndShows()
    {
        m_window->carryOut(Bare(Kind::Toggle));
        QVERIFY(m_window->isHidden());
        m_window->carryOut(Bare(Kind::Toggle));
        QVERIFY(m_window->isVisible());
        m_window->showMinimized();
        QTRY_VERIFY(m_window->windowState() & Qt::WindowMinimized);
        m_window->carryOut(Bare(Kind::Toggle));
        QVERIFY(m_window->isVisible());
        QVERIFY(!(m_window->windowState() & Qt::WindowMinimized));
    }

    // The settings and the strip's place reach the store, whoever asks.
    void saveEverythingSavesThePlace()
    {
        m_window->placeOuterTwips(1500, 3000, 6000, 2000);
        QVERIFY(m_window->saveEverything());
        SettingsStore store;
        QCOMPARE(store.ReadSetting(QStringLiteral("FormSettings"), QStringLiteral("FrmMainLeft"), 0),
                 QStringLiteral("3000"));
        QCOMPARE(store.ReadSetting(QStringLiteral("FormSettings"), QStringLiteral("FrmMainTop"), 0),
                 QStringLiteral("1500"));
    }

    void theSessionsSaveAsksNothing()
    {
        m_window->placeOuterTwips(450, 600, 6000, 2000);
        int messages = 0;
        SetMessageBoxForTesting([&messages](QWidget *, const QString &, const QString &) { ++messages; });
        Application::instance().saveForSession();
        QCOMPARE(SettingsStore().ReadSetting(QStringLiteral("FormSettings"), QStringLiteral("FrmMainLeft"), 0),
                 QStringLiteral("600"));
        QVERIFY(m_window->isVisible());
        QCOMPARE(messages, 0);
        QVERIFY(sounds().isEmpty());
    }

    // As the close box, but nothing is heard or asked, and nothing shrinks.
    void theQuietEndSavesWithoutSoundOrQuestion()
    {
        SetSetting(&SettingValues::ShrinkWindow, 1);
        m_window->placeOuterTwips(900, 1200, 6000, 2000);
        int messages = 0;
        SetMessageBoxForTesting([&messages](QWidget *, const QString &, const QString &) { ++messages; });
        QSignalSpy closed(m_window.data(), &StripWindow::closed);
        m_window->closeQuietly();
        QCOMPARE(closed.size(), 1);
        QVERIFY(sounds().isEmpty());
        QCOMPARE(messages, 0);
        QCOMPARE(SettingsStore().ReadSetting(QStringLiteral("FormSettings"), QStringLiteral("FrmMainLeft"), 0),
                 QStringLiteral("1200"));
    }

    // A store that cannot be written is logged, not asked about, at a quiet end.
    void theQuietEndOnlyLogsAFailedSave()
    {
        const QString folder = QFileInfo(SettingsStore::DefaultIniPath()).path();
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        int messages = 0;
        SetMessageBoxForTesting([&messages](QWidget *, const QString &, const QString &) { ++messages; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be written")));
        QSignalSpy closed(m_window.data(), &StripWindow::closed);
        m_window->closeQuietly();
        QCOMPARE(closed.size(), 1);
        QVERIFY(QFile::remove(folder));
        QCOMPARE(messages, 0);
    }

    // A close under way, its exit sound still playing, ends at once: it has saved.
    void theQuietEndCutsAClosesSoundShort()
    {
        SetSetting(&SettingValues::SoundOnOff, 1);
        m_player.holdEnds = true;
        QSignalSpy closed(m_window.data(), &StripWindow::closed);
        m_window->close();
        QCOMPARE(sounds(), QStringList{QStringLiteral("close.wav")});
        QCOMPARE(closed.size(), 0);
        m_window->closeQuietly();
        QCOMPARE(closed.size(), 1);
        m_player.holdEnds = false;
        m_player.endPlay();
    }

    // An end from outside (a signal, the session manager's Quit) ends every
    // event loop at once, whatever is open: a question's own loop (the question
    // answered No, the deck kept), a window shrinking away that refuses its
    // close meanwhile, a start whose loop has not run yet. Then, as main does,
    // the strip saves and goes without a sound.
    void anEndFromOutsideEndsEveryLoop_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("open");
        for (const char *end : {"signal", "quit"}) {
            for (const char *open : {"question", "shrinking"})
                QTest::addRow("%s, %s", end, open) << end << open;
        }
        QTest::newRow("signal before the loop runs") << "signal" << "before the loop";
    }

    void anEndFromOutsideEndsEveryLoop()
    {
        QFETCH(QString, end);
        QFETCH(QString, open);
        Application::instance().catchEndings();
        SetSetting(&SettingValues::ShrinkWindow, 1);
        SetSetting(&SettingValues::SoundOnOff, 1);
        m_window->placeOuterTwips(300, 4500, 6000, 2000);
        m_window->cards().setState(QueenOfSpades, CardState::Cleared);
        SetQuestionForTesting(nullptr);
        m_player.plays.clear();
        const auto endNow = [end] {
            if (end == QLatin1String("signal"))
                ::raise(SIGTERM);
            else
                QCoreApplication::quit();
        };
        // Each step on a timer of its own, stopped however the loop ends: none may reach a later test.
        QTimer opening, ending, giveUp;
        opening.setSingleShot(true);
        connect(&opening, &QTimer::timeout, this, [&] {
            if (open == QLatin1String("question")) {
                // Another deck with a card cleared: the strip asks on a loop of its own.
                SetSetting(&SettingValues::Deck, 52);
            } else {
                auto *options = new OptionsDialog(m_window);
                options->fillControls();
                options->show();
                options->close();
                QVERIFY(options->isVisible());
                endNow();
            }
        });
        ending.setInterval(10);
        connect(&ending, &QTimer::timeout, this, [&] {
            if (QApplication::activeModalWidget()) {
                ending.stop();
                endNow();
            }
        });
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
        if (open == QLatin1String("before the loop")) {
            // The signal is read while no loop runs, as during the start's first drawing.
            auto *endings = Application::instance().findChild<EndSignals *>();
            QVERIFY(endings);
            QSignalSpy read(endings, &EndSignals::received);
            endNow();
            QTRY_VERIFY(!read.isEmpty());
        } else
            opening.start(0);
        if (open == QLatin1String("question"))
            ending.start();
        giveUp.start(20000);
        const int status = QCoreApplication::exec();
        opening.stop();
        ending.stop();
        giveUp.stop();
        QCOMPARE(status, 0);
        QCOMPARE(Settings().Deck, 54);
        QCOMPARE(m_window->cards().deck(), 54);
        QVERIFY(m_window->isVisible());
        Application::instance().finish();
        QVERIFY(!m_window || IsUnloading(m_window));
        QVERIFY(sounds().isEmpty());
        SettingsStore store;
        QCOMPARE(store.ReadSetting(QStringLiteral("FormSettings"), QStringLiteral("FrmMainLeft"), 0),
                 QStringLiteral("4500"));
        QCOMPARE(store.ReadSetting(QStringLiteral("Extras"), QStringLiteral("Deck"), 0), QStringLiteral("54"));
    }

    void keepFocusFollowsItsSetting()
    {
        QVERIFY(!(m_window->windowFlags() & Qt::WindowDoesNotAcceptFocus));
        SetSetting(&SettingValues::KeepFocus, 1);
        QVERIFY(m_window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(m_window->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(m_window->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(m_window->isVisible());
        SetSetting(&SettingValues::KeepFocus, 0);
        QVERIFY(!(m_window->windowFlags() & Qt::WindowDoesNotAcceptFocus));
        QVERIFY(!m_window->testAttribute(Qt::WA_ShowWithoutActivating));
    }

    void theOptionsSwitchesWriteTheirSettings()
    {
        QPointer<OptionsDialog> options = new OptionsDialog(m_window);
        options->fillControls();
        options->show();
        QVERIFY(QTest::qWaitForWindowExposed(options));
        QVERIFY(options->globalKeysBox->isChecked());
        QVERIFY(!options->keepFocusBox->isChecked());
        // No X11 here: the global keys are shown but greyed, and say why.
        QVERIFY(!options->globalKeysBox->isEnabled());
        QCOMPARE(options->globalKeysBox->toolTip(), ResString(TextId::GlobalKeysNeedX11));
        options->keepFocusBox->click();
        QCOMPARE(Settings().KeepFocus, 1);
        QVERIFY(m_window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        options->globalKeysBox->setEnabled(true);
        options->globalKeysBox->click();
        QCOMPARE(Settings().GlobalKeys, 0);
        QVERIFY(!options->keepHandBox->isChecked());
        options->keepHandBox->click();
        QCOMPARE(Settings().KeepHand, 1);
        options->close();
        QTRY_VERIFY(!IsOpen<OptionsDialog>());
        delete options;
    }

    void serverNames_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("name");
        QTest::newRow("X display") << "1000" << ":0" << "orvane-tallyboard-1000-_0";
        QTest::newRow("its first screen is the display") << "1000" << ":0.0" << "orvane-tallyboard-1000-_0";
        QTest::newRow("another display") << "1000" << ":1" << "orvane-tallyboard-1000-_1";
        QTest::newRow("another user") << "1001" << ":0" << "orvane-tallyboard-1001-_0";
        QTest::newRow("a remote display") << "1000" << "host.example:10.0" << "orvane-tallyboard-1000-host_example_10";
        QTest::newRow("Wayland") << "1000" << "wayland-0" << "orvane-tallyboard-1000-wayland-0";
    }

    void serverNames()
    {
        QFETCH(QString, user);
        QFETCH(QString, display);
        QFETCH(QString, name);
        QCOMPARE(StripServerPath(QStringLiteral("/run/user/1000"), user, display),
                 QStringLiteral("/run/user/1000/") + name);
    }

    // The first start holds the name; a later one hands it its command line,
    // carried out before the later start hears back.
    void aLaterStartHandsItsCommandLineOver()
    {
        OneInstance first(serverPath());
        QCOMPARE(first.claim(), OneInstance::Claim::First);
        Application::instance().takeCommandsFromOutside(&first);
        QVERIFY(first.isListening());
        OneInstance later(serverPath());
        QCOMPARE(later.claim(), OneInstance::Claim::Second);
        QSignalSpy received(&first, &OneInstance::commandLineReceived);
        QVERIFY(HandOver(serverPath(), {QStringLiteral("orvane-tallyboard"), QStringLiteral("--play"),
                                        QStringLiteral("QS")}));
        QCOMPARE(received.size(), 1);
        QCOMPARE(state(QueenOfSpades), CardState::Cleared);
        // Without a command the strip comes forward.
        m_window->carryOut(Bare(Kind::Toggle));
        QVERIFY(m_window->isHidden());
        QVERIFY(HandOver(serverPath(), {QStringLiteral("orvane-tallyboard")}));
        QVERIFY(m_window->isVisible());
        // A bad line that reached the strip anyway changes nothing.
        QVERIFY(HandOver(serverPath(), {QStringLiteral("orvane-tallyboard"), QStringLiteral("--play"),
                                        QStringLiteral("QS"), QStringLiteral("--mark"), QStringLiteral("ZZ")}));
        QCOMPARE(state(QueenOfSpades), CardState::Cleared);
        // Hidden or minimised, the strip comes back for a command, without the focus; a toggle decides itself.
        m_window->carryOut(Bare(Kind::Toggle));
        QVERIFY(HandOver(serverPath(), {QStringLiteral("orvane-tallyboard"), QStringLiteral("--mark"),
                                        QStringLiteral("KH")}));
        QVERIFY(m_window->isOnScreen());
        QCOMPARE(state(KingOfHearts), CardState::Marked);
        m_window->showMinimized();
        QTRY_VERIFY(m_window->windowState() & Qt::WindowMinimized);
        QVERIFY(HandOver(serverPath(), {QStringLiteral("orvane-tallyboard"), QStringLiteral("--mark"),
                                        QStringLiteral("KH")}));
        QVERIFY(m_window->isOnScreen());
        QCOMPARE(state(KingOfHearts), CardState::Normal);
        m_window->carryOut(Bare(Kind::Toggle));
        QVERIFY(HandOver(serverPath(), {QStringLiteral("orvane-tallyboard"), QStringLiteral("--toggle")}));
        QVERIFY(m_window->isOnScreen());
        QVERIFY(HandOver(serverPath(), {QStringLiteral("orvane-tallyboard"), QStringLiteral("--toggle")}));
        QVERIFY(m_window->isHidden());
    }

    // A later start that finds the strip closing (its exit sound still playing) is
    // told so and waits; once the program has ended it runs the next strip itself.
    void aLaterStartRunsTheNextStripWhenTheStripIsClosing()
    {
        auto *first = new OneInstance(serverPath());
        QCOMPARE(first->claim(), OneInstance::Claim::First);
        Application::instance().takeCommandsFromOutside(first);
        SetSetting(&SettingValues::SoundOnOff, 1);
        m_player.holdEnds = true;
        m_window->close();
        bool toldToWait = false;
        const OneInstance::HandOver result =
            LaterStart(serverPath(), {QStringLiteral("orvane-tallyboard")}, [&first, &toldToWait] {
                if (first && !first->isListening()) {
                    toldToWait = true;
                    delete std::exchange(first, nullptr); // the closing program ends
                }
            });
        QVERIFY(toldToWait);
        QCOMPARE(result, OneInstance::HandOver::Claimed);
        m_player.holdEnds = false;
        m_player.endPlay();
    }

    // Reset All closes the strip and starts the next one itself: a later start
    // meanwhile is answered, and the next strip listens on.
    void aResetAllKeepsListening()
    {
        OneInstance first(serverPath());
        QCOMPARE(first.claim(), OneInstance::Claim::First);
        Application::instance().takeCommandsFromOutside(&first);
        SetSetting(&SettingValues::SoundOnOff, 1);
        m_player.holdEnds = true;
        Application::instance().restartWithResetValues();
        QVERIFY(!m_window->isReady());
        QVERIFY(HandOver(serverPath(), {QStringLiteral("orvane-tallyboard")}));
        QVERIFY(first.isListening());
        m_player.holdEnds = false;
        m_player.endPlay();
        QTRY_VERIFY(Application::instance().mainWindow() && Application::instance().mainWindow() != m_window);
        // The next strip is the one cleanup closes.
        m_window = Application::instance().mainWindow();
        QVERIFY(HandOver(serverPath(), {QStringLiteral("orvane-tallyboard"), QStringLiteral("--play"),
                                        QStringLiteral("QS")}));
        QCOMPARE(state(QueenOfSpades), CardState::Cleared);
    }

    void aKilledProgramsNameIsTakenOver()
    {
        LeaveWhatAKilledProgramLeaves(serverPath());
        OneInstance first(serverPath());
        QCOMPARE(first.claim(), OneInstance::Claim::First);
        QVERIFY(first.listen());
        QSignalSpy received(&first, &OneInstance::commandLineReceived);
        QVERIFY(HandOver(serverPath(), {QStringLiteral("orvane-tallyboard"), QStringLiteral("--undo")}));
        QCOMPARE(received.size(), 1);
    }

    // A name whose program is gone is no strip to hand over to: the later start
    // takes the lock and runs the strip. One that holds the lock and never
    // answers makes the later start give up.
    void nobodyAnswersAtAnAbandonedName()
    {
        LeaveWhatAKilledProgramLeaves(serverPath());
        QCOMPARE(OneInstance(serverPath()).handOver({QStringLiteral("orvane-tallyboard")}, 300),
                 OneInstance::HandOver::Claimed);
        OneInstance stuck(serverPath());
        QCOMPARE(stuck.claim(), OneInstance::Claim::First);
        QCOMPARE(OneInstance(serverPath()).handOver({QStringLiteral("orvane-tallyboard")}, 300),
                 OneInstance::HandOver::NoAnswer);
    }

    // Without a window system of its own for them, there are no global keys, and no failure.
    void noGlobalKeysOffX11()
    {
        QVERIFY(!GlobalKeys::available());
        QVERIFY(!Application::instance().globalKeys());
    }
};

QTEST_MAIN(TestOutside)
#include "tst_outside.moc"

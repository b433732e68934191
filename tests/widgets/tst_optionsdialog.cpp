/*
 * Tests the options dialog of the strip window. Each test starts the application afresh from
 * first-run settings, opens the dialog over the main window and drives its controls by object
 * name. It then checks the settings, the main window, the tray icon and the sounds that the
 * recording player logged. The tables Switches and ColourButtons pair each control's name with the
 * setting it writes through Field, so data-driven tests run one row per control. The main
 * background is overpainted with Untouched before an action, which shows whether that action
 * repainted it, while the colour and file pickers are static OptionsDialog hooks that tests
 * replace with lambdas and cleanup restores.
 */
#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "platform/desktop/screens.h"
#include "platform/sound/soundeffects.h"
#include "ui/pictures/background.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/deckview.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/strip/stripwindow.h"
#include "ui/strip/trayicon.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A colour no background of the program paints: the main window still shows
// it as long as nothing has repainted it.
const QColor Untouched(1, 2, 3);

// A setting the tests read and write: a field, or a sound slot's switch.
struct Field {
    // Pointer to a member of SettingValues; when null, the setting is the sound slot's switch
    // instead.
    SettingField field = nullptr;
    // Read only when field is null; every such row in Switches gives a slot (0, 5 or 6).
    int slot = -1;
    // Reads through the member pointer from Settings(), or the slot's entry in SoundEnabled, so it
    // sees whatever the dialog last wrote.
    int32_t get() const { return field ? Settings().*field : Settings().SoundEnabled[slot]; }
    // Writes through the program settings rather than a copy, so the dialog filled afterwards by
    // open() shows the value.
    void set(int32_t value) const
    {
        // A non-null member pointer goes through SetSetting; sound slots have their own setter.
        if (field)
            SetSetting(field, value);
        else
            ProgramSettings::instance().setSoundSwitch(slot, value);
    }
};

// One row per check box: its object name and the setting its clicks must write.
struct Switch {
    const char *box;
    Field field;
};

// The check boxes whose click writes their setting and nothing more visible here.
const Switch Switches[] = {
    {"splashBox", Field{&SettingValues::SplashOnOff}},
    {"tipsBox", Field{&SettingValues::TipsOnOff}},
    {"taskListBox", Field{&SettingValues::ShowInTaskList}},
    {"centredBox", Field{&SettingValues::keepCentred}},
    {"onTopBox", Field{&SettingValues::alwaysOnTop}},
    {"shrinkBox", Field{&SettingValues::ShrinkWindow}},
    {"soundBoxes(0)", Field{nullptr, 0}},
    {"soundBoxes(5)", Field{nullptr, 5}},
    {"soundBoxes(6)", Field{nullptr, 6}},
};

// One row per colour button: the button, the label showing its colour, the background style to
// select before opening, and the packed colour it writes.
struct ColourButton {
    const char *button;
    const char *swatch;
    int style;
    Field field;
};

// Start and end share style 1 because both belong to the gradient background.
const ColourButton ColourButtons[] = {
    {"solidColourButton", "solidColourSwatch", 0, Field{&SettingValues::SolidBackColor}},
    {"startColourButton", "startColourSwatch", 1, Field{&SettingValues::GradientStart}},
    {"endColourButton", "endColourSwatch", 1, Field{&SettingValues::GradientEnd}},
};

// Reduces a logged play to its file name, so comparisons do not depend on the folder the sounds
// live in.
QString FileName(const RecordingPlayer::Play &play)
{
    return QFileInfo(play.path).fileName();
}

} // namespace

// Each test runs between init and cleanup, so every row gets a new main window built from
// first-run settings.
class TestFrmOptions : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    // QPointer turns null once the window is deleted, which tests poll with QTRY_VERIFY to wait
    // for a close to finish.
    QPointer<StripWindow> m_main;
    QPointer<OptionsDialog> m_dialog;
    // The pickers as found at start, put back after each test that replaces them.
    OptionsDialog::ColourPicker m_systemColourPicker;
    OptionsDialog::FilePicker m_systemFilePicker;

    // Creates the dialog over the main window, loads the settings into its controls, then shows
    // it. It returns null when the window is not exposed, so QVERIFY(open()) fails the test.
    OptionsDialog *open()
    {
        m_dialog = new OptionsDialog(m_main);
        // Filled before show, so a test can check that loading alone writes no setting and plays
        // no sound.
        m_dialog->fillControls();
        m_dialog->show();
        return QTest::qWaitForWindowExposed(m_dialog) ? m_dialog.data() : nullptr;
    }

    // findChild searches all descendants by object name; names like "soundBoxes(3)" are object
    // names, not expressions.
    template <typename T> T *control(const QString &name) const
    {
        T *found = m_dialog->findChild<T *>(name);
        // qFatal ends the whole run, not just the current test, so a renamed control stops every
        // test that looks for it.
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QCheckBox *box(const QString &name) const { return control<QCheckBox>(name); }
    // Shown on its tab, whichever tab is in front.
    bool frameShown(const QString &name) const { return !control<QGroupBox>(name)->isHidden(); }

    // File names in the order they were played, e.g. {"check.wav", "button.wav"} after a check box
    // click and then OK.
    QStringList played() const
    {
        QStringList files;
        for (const auto &play : m_player.plays)
            files << FileName(play);
        return files;
    }

    // Covers the main window's background with a colour of its own.
    void markMainBackground() { m_main->setBackColor(m_main, Untouched); }
    // copy() gives a detached image, so later painting of the window cannot change a snapshot
    // already taken.
    QImage mainBackground() { return m_main->image(m_main).copy(); }
    // Samples the top-left, bottom-right and centre pixels; all three still Untouched means
    // nothing painted over the mark.
    bool mainBackgroundUntouched()
    {
        const QImage image = mainBackground();
        // Checking only three points is enough because any background the program paints never
        // uses Untouched.
        return image.pixelColor(0, 0) == Untouched
               && image.pixelColor(image.width() - 1, image.height() - 1) == Untouched
               && image.pixelColor(image.width() / 2, image.height() / 2) == Untouched;
    }
    // The main window shows the background that its settings call for.
    bool mainShowsItsSettings()
    {
        // Snapshot of what the last action left on screen.
        const QImage shown = mainBackground();
        // Repaints from the current settings; both checks below run after this repaint.
        m_main->paintBackground();
        // True when the settings paint something other than the mark and the repaint leaves the
        // snapshot unchanged, so the action before already showed exactly its settings.
        return !mainBackgroundUntouched() && mainBackground() == shown;
    }

private slots:
    // Runs once before all tests: sounds go to m_player instead of being heard, and the pickers
    // are saved before any test swaps them.
    void initTestCase()
    {
        SetWavePlayer(&m_player);
        m_systemColourPicker = OptionsDialog::colourPicker;
        m_systemFilePicker = OptionsDialog::filePicker;
    }

    // Runs before each test row.
    void init()
    {
        StartFromFirstRun();
        SetSetting(&SettingValues::ShrinkWindow, 0); // closes at once
        // Starts the application, which builds the main window read on the next line.
        Application::instance().start();
        m_main = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        // Sounds played while starting up are dropped, so played() holds only what the test
        // caused.
        m_player.plays.clear();
    }

    // Runs after each test row, even a failed one.
    void cleanup()
    {
        // Closed before deletion so close handling runs. Deleting a null pointer does nothing, so
        // a dialog already gone is fine.
        if (m_dialog)
            m_dialog->close();
        delete m_dialog;
        if (m_main)
            m_main->close();
        delete m_main;
        // Restores the pickers a test may have swapped, so the next test sees the system ones
        // unless it sets its own.
        OptionsDialog::colourPicker = m_systemColourPicker;
        OptionsDialog::filePicker = m_systemFilePicker;
        // No options dialog may outlive a test.
        QVERIFY(!IsOpen<OptionsDialog>());
    }

    // StripPath keeps what follows the last separator: a trailing slash gives an empty name, and a
    // name without a folder comes back as is.
    void stripPath_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full path") << "/opt/orvane/media/card.wav"
                                   << "card.wav";
        QTest::newRow("file name alone") << "card.wav"
                                         << "card.wav";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("folder") << "/opt/orvane/media/"
                                << "";
        QTest::newRow("root file") << "/card.wav"
                                   << "card.wav";
        QTest::newRow("relative") << "media/sub/card.wav"
                                  << "card.wav";
#ifdef Q_OS_WIN
        // On Windows both separators split, even mixed in one path.
        QTest::newRow("backslashes") << "C:\\Orvane\\media\\card.wav"
                                     << "card.wav";
        QTest::newRow("mixed") << "C:\\Orvane/media\\card.wav"
                               << "card.wav";
#else
        // Elsewhere a backslash is an ordinary file-name character, so the whole text is one name.
        QTest::newRow("backslash is a letter here") << "C:\\Orvane\\media\\card.wav"
                                                    << "C:\\Orvane\\media\\card.wav";
#endif
    }
    void stripPath()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StripPath(text), expected);
    }

    // The first row opens over first-run settings; the second over values that would show a change
    // if a control's handler fired while loading.
    void loadingPlaysAndChangesNothing_data()
    {
        QTest::addColumn<bool>("firstRun");
        QTest::newRow("first run") << true;
        QTest::newRow("icon off, hide on, on top, solid") << false;
    }
    // Opening must fill the controls silently: no sound, no setting written, no repaint, move or
    // tray change.
    void loadingPlaysAndChangesNothing()
    {
        QFETCH(bool, firstRun);
        if (!firstRun) {
            SettingValues s = Settings();
            // Each of these would raise a coupling or an effect if a handler ran.
            s.SystrayIconOnOff = 0;
            s.HideWhenMinimized = 1;
            s.alwaysOnTop = 1;
            s.backgroundStyle = 0;
            s.CardLayout = 2;
            s.SoundOnOff = 0;
            s.SoundEnabled[2] = 0;
            ProgramSettings::instance().replace(s);
        }
        // Snapshots taken before open() to compare with the state after it.
        const SettingValues before = Settings();
        const QRect geometry = m_main->frameGeometry();
        const bool iconShown = m_main->trayIcon()->isShown();
        // Marks the background so any repaint caused by loading shows up.
        markMainBackground();

        QVERIFY(open());
        QVERIFY(IsOpen<OptionsDialog>());
        QVERIFY(m_player.plays.isEmpty());
        QVERIFY(Settings() == before);
        QVERIFY(mainBackgroundUntouched());
        QCOMPARE(m_main->frameGeometry(), geometry);
        QCOMPARE(m_main->trayIcon()->isShown(), iconShown);
        // The dialog takes the always-on-top hint from the setting when it opens: off for first
        // run, on in the second row, where alwaysOnTop is 1.
        QCOMPARE(bool(m_dialog->windowHandle()->flags() & Qt::WindowStaysOnTopHint), !firstRun);
        QCOMPARE(box("trayIconBox")->checkState(), firstRun ? Qt::Checked : Qt::Unchecked);
        // Checked in both rows; in the second, HideWhenMinimized is 1.
        QCOMPARE(box("hideWhenMinimisedBox")->checkState(), Qt::Checked);
    }

    // Each control must show its stored value. A switch stored as 2 shows PartiallyChecked, as
    // HideWhenMinimized and ShrinkWindow do here.
    void controlsShowTheTable()
    {
        SettingValues s = Settings();
        s.SplashOnOff = 0;
        s.TipsOnOff = 1;
        s.HideWhenMinimized = 2;
        s.SystrayIconOnOff = 1;
        s.ShowInTaskList = 0;
        s.keepCentred = 1;
        s.alwaysOnTop = 0;
        s.ShrinkWindow = 2;
        // Packed colours keep red in the low byte: 255 is pure red, 65280 = 255*256 pure green,
        // 16711680 = 255*65536 pure blue, as the swatch checks below show.
        s.SolidBackColor = 255;
        s.GradientStart = 65280;
        s.GradientEnd = 16711680;
        s.BackImage = 120;
        s.BackImageScale = 250;
        s.backgroundStyle = 1;
        // Sound off only unchecks soundSwitch; soundBoxes(0) still shows its own slot as checked.
        s.SoundOnOff = 0;
        s.SoundEnabled[1] = 0;
        s.CardLayout = 3;
        ProgramSettings::instance().replace(s);
        QVERIFY(open());

        const QList<QPair<const char *, Qt::CheckState>> boxes{
            {"splashBox", Qt::Unchecked},
            {"tipsBox", Qt::Checked},
            {"hideWhenMinimisedBox", Qt::PartiallyChecked},
            {"trayIconBox", Qt::Checked},
            {"taskListBox", Qt::Unchecked},
            {"centredBox", Qt::Checked},
            {"onTopBox", Qt::Unchecked},
            {"shrinkBox", Qt::PartiallyChecked},
            {"soundSwitch", Qt::Unchecked},
            {"soundBoxes(0)", Qt::Checked},
            {"soundBoxes(1)", Qt::Unchecked},
            {"soundBoxes(19)", Qt::PartiallyChecked},
        };
        // QVERIFY2 names the failing box, since all rows share one line.
        for (const auto &[name, state] : boxes)
            QVERIFY2(box(name)->checkState() == state, name);

        QCOMPARE(control<QLabel>("solidColourSwatch")->palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(control<QLabel>("startColourSwatch")->palette().color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(control<QLabel>("endColourSwatch")->palette().color(QPalette::Window), QColor(0, 0, 255));
        QCOMPARE(control<QScrollBar>("textureBar")->value(), 120);
        QCOMPARE(control<QScrollBar>("tileSizeBar")->value(), 250);
        auto *preview = control<QLabel>("texturePreview");
        QCOMPARE(preview->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 TextureImage(120).convertToFormat(QImage::Format_ARGB32));
        // One tile at the stored scale, centred in the black box and clipped by it.
        const QRect inside = preview->parentWidget()->rect();
        // Worked example: an inside width of 101 with a scale of 250 gives floor(-149 / 2.0) =
        // -75, so the tile starts left of the box and is clipped on both sides.
        QCOMPARE(preview->geometry(), QRect(int(std::floor((inside.width() - 250) / 2.0)),
                                            int(std::floor((inside.height() - 250) / 2.0)), 250, 250));
        QVERIFY(control<QRadioButton>("backgroundStyleOptions(1)")->isChecked());
        // Only the frame of the stored style (1, gradient) is shown; hidden frames keep their
        // controls but are not visible.
        QVERIFY(frameShown("gradientFrame"));
        QVERIFY(!frameShown("solidFrame"));
        QVERIFY(!frameShown("textureFrame"));
        QVERIFY(control<QRadioButton>("layoutOptions(3)")->isChecked());

        // The dialog opens on its first tab, in the order and with the captions listed below.
        auto *tabs = control<QTabWidget>("tabs");
        QCOMPARE(tabs->currentIndex(), 0);
        const QStringList captions{"Behavior", "Appearance", "Sound", "Layout"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(tabs->tabText(i), captions[i]);
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Options"));
        QCOMPARE(box("splashBox")->text(), QStringLiteral("Show Splash Screen at Startup"));
        QCOMPARE(control<QPushButton>("resetAllButton")->text(), QStringLiteral("Reset All Options"));
        QCOMPARE(control<QPushButton>("okButton")->text(), QStringLiteral("&OK"));
        QCOMPARE(control<QGroupBox>("textureFrame")->title(), QStringLiteral("Picture Background"));
        QCOMPARE(control<QRadioButton>("layoutOptions(1)")->text(), QStringLiteral("Narrow Vertical"));
        QCOMPARE(box("soundBoxes(5)")->text(), QStringLiteral("Set/Clear Suit"));
        // Slot 6 has an empty caption, as do the slots after it.
        QCOMPARE(box("soundBoxes(6)")->text(), QString());
        QCOMPARE(control<QPushButton>("soundPickButtons(6)")->text(), QStringLiteral("..."));
        QCOMPARE(control<QScrollBar>("tileSizeBar")->accessibleName(), QStringLiteral("Scale"));
        // As large as its layout asks, and fixed there.
        QCOMPARE(m_dialog->size(), m_dialog->layout()->totalSizeHint());
        QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    }

    // One row per Switches entry, named after its box.
    void switchesWriteTheirSetting_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(Switches)); ++row)
            QTest::newRow(Switches[row].box) << row;
    }
    // Each click writes 1 or 0 and plays check.wav.
    void switchesWriteTheirSetting()
    {
        QFETCH(int, row);
        const Switch &sw = Switches[row];
        // Stored as 2 it opens PartiallyChecked; the first click goes to Checked, and later clicks
        // only toggle between checked and unchecked, never back to partial.
        sw.field.set(2); // greyed: a click checks it
        QVERIFY(open());
        QCheckBox *ck = box(sw.box);
        // A disabled box ignores click(), so it is enabled by hand for this test.
        ck->setEnabled(true); // slot 6 is disabled when greyed
        const QList<QPair<Qt::CheckState, int>> steps{{Qt::Checked, 1}, {Qt::Unchecked, 0}, {Qt::Checked, 1}};
        for (const auto &[state, value] : steps) {
            ck->click();
            QCOMPARE(ck->checkState(), state);
            QCOMPARE(sw.field.get(), value);
        }
        // One check.wav for each of the three clicks.
        QCOMPARE(played(), QStringList(3, QStringLiteral("check.wav")));
    }

    // The first click turns it on, so the setting must be off after init. Each click must change
    // the dialog, the main window and the main menu item together.
    void onTopAppliesToDialogAndMainWindow()
    {
        QVERIFY(open());
        QCheckBox *ck = box("onTopBox");
        for (const bool on : {true, false}) {
            ck->click();
            QCOMPARE(bool(m_dialog->windowHandle()->flags() & Qt::WindowStaysOnTopHint), on);
            QCOMPARE(bool(m_main->windowHandle()->flags() & Qt::WindowStaysOnTopHint), on);
            QCOMPARE(m_main->menus().alwaysOnTopAction->isChecked(), on);
        }
    }

    // Hidden, the strip comes back through the tray icon alone: while the icon
    // is off, Hide When Minimized is greyed, says why, and keeps its value.
    void hidingNeedsTheIcon()
    {
        // With first-run settings the tray icon is on and Hide When Minimized is checked and
        // enabled.
        QVERIFY(open());
        QSystemTrayIcon *icon = m_main->trayIcon()->icon();
        QVERIFY(m_main->trayIcon()->isShown());
        // The system icon shows only once the event loop runs, hence the polling wait.
        QTRY_VERIFY(icon->isVisible());
        QCheckBox *hide = box("hideWhenMinimisedBox");
        QVERIFY(hide->isEnabled());
        QVERIFY(hide->toolTip().isEmpty());
        QCOMPARE(hide->checkState(), Qt::Checked);

        box("trayIconBox")->click();
        // Lets the hide of the system icon take effect before its visibility is checked.
        QCoreApplication::processEvents();
        QVERIFY(!m_main->trayIcon()->isShown());
        QVERIFY(!icon->isVisible());
        QVERIFY(!hide->isEnabled());
        QCOMPARE(hide->toolTip(),
                 QStringLiteral("Works only with the SysTray Icon: without it, a minimized strip keeps a button in the "
                                "task bar."));
        QCOMPARE(Settings().SystrayIconOnOff, 0);
        QCOMPARE(Settings().HideWhenMinimized, 1); // kept for when the icon is back
        QCOMPARE(played(), QStringList{QStringLiteral("check.wav")});

        // Cleared so the next check counts only the second click.
        m_player.plays.clear();
        box("trayIconBox")->click();
        QVERIFY(hide->isEnabled());
        QVERIFY(hide->toolTip().isEmpty());
        QCOMPARE(hide->checkState(), Qt::Checked);
        QVERIFY(m_main->trayIcon()->isShown());
        QTRY_VERIFY(icon->isVisible()); // the icon docks once the event loop runs
        QCOMPARE(Settings().SystrayIconOnOff, 1);
        QCOMPARE(played(), QStringList{QStringLiteral("check.wav")});

        // Opened with the icon off, the box is greyed from the start.
        m_dialog->close();
        // m_dialog turns null only when the closed dialog is deleted, so this waits for that
        // deletion.
        QTRY_VERIFY(!m_dialog);
        SetSetting(&SettingValues::SystrayIconOnOff, 0);
        QVERIFY(open());
        QVERIFY(!box("hideWhenMinimisedBox")->isEnabled());
        QVERIFY(!box("hideWhenMinimisedBox")->toolTip().isEmpty());
    }

    // Only the switch's new state decides whether its own click is heard.
    void enableSounds_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("switched on is heard") << 0 << 1 << QStringList{"check.wav"};
        QTest::newRow("switched off is not") << 1 << 0 << QStringList{};
    }
    // Turning sounds off silences even the click that does it.
    void enableSounds()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QStringList, heard);
        SetSetting(&SettingValues::SoundOnOff, before);
        QVERIFY(open());
        box("soundSwitch")->click();
        QCOMPARE(Settings().SoundOnOff, after);
        QCOMPARE(played(), heard);
    }

    // A slot stored as 2 is greyed and disabled, with its pick button; slots 6 and above are
    // always so and have no caption.
    void unavailableSlotsAreGreyedAndDisabled()
    {
        ProgramSettings::instance().setSoundSwitch(3, 2);
        QVERIFY(open());
        for (int i = 0; i < SoundSlotCount; ++i) {
            const bool unavailable = i == 3 || i >= 6;
            QCheckBox *ck = box(QStringLiteral("soundBoxes(%1)").arg(i));
            QCOMPARE(ck->checkState(), unavailable ? Qt::PartiallyChecked : Qt::Checked);
            QCOMPARE(ck->isEnabled(), !unavailable);
            QCOMPARE(control<QPushButton>(QStringLiteral("soundPickButtons(%1)").arg(i))->isEnabled(), !unavailable);
            QCOMPARE(ck->text().isEmpty(), i >= 6);
        }
        // click() does nothing on a disabled button, so the greyed value 2 stays and no sound
        // plays.
        box("soundBoxes(3)")->click();
        QCOMPARE(Settings().SoundEnabled[3], 2);
        QVERIFY(m_player.plays.isEmpty());
    }

    void backgroundStyle_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("frame");
        QTest::newRow("solid") << 0 << "solidFrame";
        QTest::newRow("gradient") << 1 << "gradientFrame";
        QTest::newRow("picture") << 2 << "textureFrame";
    }
    // Starting from (style + 1) % 3 makes the click a real change: style 2 starts from 0, and 0
    // starts from 1.
    void backgroundStyle()
    {
        QFETCH(int, style);
        QFETCH(QString, frame);
        SetSetting(&SettingValues::backgroundStyle, (style + 1) % 3);
        QVERIFY(open());
        markMainBackground();
        // Clicking the radio button must store the style, swap the visible frame, repaint the main
        // window and play check.wav.
        control<QRadioButton>(QStringLiteral("backgroundStyleOptions(%1)").arg(style))->click();
        QCOMPARE(Settings().backgroundStyle, style);
        for (const char *name : {"solidFrame", "gradientFrame", "textureFrame"})
            QCOMPARE(frameShown(name), frame == QLatin1String(name));
        QVERIFY(mainShowsItsSettings());
        // For the solid style, pixel (5, 5) must carry the stored packed colour.
        if (style == 0)
            QCOMPARE(mainBackground().pixelColor(5, 5), QColor(PackedToRgb(Settings().SolidBackColor)));
        QCOMPARE(played(), QStringList{"check.wav"});

        // Choosing the style in force paints it again.
        markMainBackground();
        control<QRadioButton>(QStringLiteral("backgroundStyleOptions(%1)").arg(style))->click();
        QVERIFY(mainShowsItsSettings());
    }

    // One row per layout; ratio is the short side over the long side of the docked window.
    void layouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("ratio"); // window width to height, or height to width
        QTest::newRow("vertical") << 0 << true << 4.0 / 15;
        QTest::newRow("narrow vertical") << 1 << true << 3.0 / 28;
        QTest::newRow("horizontal") << 2 << false << 4.0 / 15;
        QTest::newRow("narrow horizontal") << 3 << false << 2.5 / 28;
    }
    // Clicking a layout must store it, redock the main window and lay the cards out along the
    // strip.
    void layouts()
    {
        QFETCH(int, layout);
        QFETCH(bool, vertical);
        QFETCH(double, ratio);
        QVERIFY(open());
        const QRect before = m_main->frameGeometry();
        control<QRadioButton>(QStringLiteral("layoutOptions(%1)").arg(layout))->click();
        QCOMPARE(Settings().CardLayout, layout);
        // The geometry must change, so no layout here may match the first-run one.
        QVERIFY(m_main->frameGeometry() != before);

        // Docked as a strip; one pixel (15 twips) of rounding allowed.
        const QRect area = WorkAreaTwips();
        TwipsGeometry &w = m_main->outer();
        // 15 twips is the one-pixel rounding allowed, as the comment above says.
        const auto near = [](int a, double b) { return std::abs(a - b) <= 15; };
        QVERIFY(near(w.Top(), area.top()));
        if (vertical) {
            QVERIFY(near(w.Height(), area.height()));
            // Worked example for the first row: a height of 14400 twips gives a width of
            // floor(14400 * 4 / 15) = 3840.
            QVERIFY(near(w.Width(), std::floor(w.Height() * ratio)));
            // A vertical strip docks against the right of the work area.
            QVERIFY(near(w.Left(), area.width() - w.Width()));
        } else {
            QVERIFY(near(w.Width(), area.width()));
            QVERIFY(near(w.Height(), std::floor(w.Width() * ratio)));
            // A horizontal strip docks against the left of the work area.
            QVERIFY(near(w.Left(), area.left()));
        }
        // The ace follows the two down a vertical strip and across a horizontal one.
        const QPoint two = m_main->deck().card(CardGroup::Spades, 0)->pos();
        // Spade index 0 is the two and 12 the ace, as the comment above says.
        const QPoint ace = m_main->deck().card(CardGroup::Spades, 12)->pos();
        QCOMPARE(ace.x() > two.x(), !vertical);
        QCOMPARE(ace.y() > two.y(), vertical);
        QCOMPARE(played(), QStringList{"check.wav"});
    }

    // The picture bar runs from 101 to 150; each move stores BackImage, updates the preview and
    // repaints the main window, silently.
    void textureBar()
    {
        SetSetting(&SettingValues::backgroundStyle, 2);
        QVERIFY(open());
        markMainBackground();
        auto *bar = control<QScrollBar>("textureBar");
        QCOMPARE(bar->minimum(), 101);
        QCOMPARE(bar->maximum(), 150);
        bar->setValue(120);
        QCOMPARE(Settings().BackImage, 120);
        QCOMPARE(control<QLabel>("texturePreview")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 TextureImage(120).convertToFormat(QImage::Format_ARGB32));
        QVERIFY(mainShowsItsSettings());
        // A page step adds 5 (120 to 125) and a single step takes away 1 (125 to 124).
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(Settings().BackImage, 125);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(Settings().BackImage, 124);
        QVERIFY(m_player.plays.isEmpty());
    }

    void scaleBarSizesThePreview_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("smallest") << 50;
        QTest::newRow("natural") << 100;
        QTest::newRow("larger than the box") << 400;
    }
    // Moving the scale bar stores BackImageScale and sizes the preview tile in pixels to that
    // value.
    void scaleBarSizesThePreview()
    {
        QFETCH(int, scale);
        // The expected sizes below assume 15 twips per pixel; the row fails otherwise.
        QCOMPARE(TwipsPerPixelX(), 15.0);
        SetSetting(&SettingValues::backgroundStyle, 2);
        // The start value always differs from the target, so setValue fires: 200 for the row of
        // 100, 100 for the others.
        SetSetting(&SettingValues::BackImageScale, scale == 100 ? 200 : 100);
        QVERIFY(open());
        // The picture frame is on the second tab, which must be in front for the preview's
        // geometry and visible region.
        control<QTabWidget>("tabs")->setCurrentIndex(1);
        markMainBackground();
        control<QScrollBar>("tileSizeBar")->setValue(scale);
        QCOMPARE(Settings().BackImageScale, scale);
        QVERIFY(mainShowsItsSettings());

        // One tile at its real size, centred in the black box and clipped by its inside.
        auto *box = control<QFrame>("texturePreviewBox");
        auto *preview = control<QLabel>("texturePreview");
        const QRect inside = box->contentsRect();
        // The preview's parent fills exactly the inside of the framed box, so clipping happens at
        // the frame.
        QCOMPARE(preview->parentWidget()->geometry(), inside);
        const QRect expected(int(std::floor((inside.width() - scale) / 2.0)),
                             int(std::floor((inside.height() - scale) / 2.0)), scale, scale);
        QCOMPARE(preview->geometry(), expected);
        // The visible part is the inside rect moved into preview coordinates and cut to the tile.
        const QRect seen = QRect(QPoint(0, 0), inside.size()).translated(-expected.topLeft()) & preview->rect();
        QCOMPARE(preview->visibleRegion().boundingRect(), seen);
        // Only a tile narrower than the inside is seen whole; at 400 it is cut on every side.
        QCOMPARE(seen.size() == preview->size(), scale < inside.width());
        QCOMPARE(box->palette().color(QPalette::Window), QColor(Qt::black));
    }

    // The preview's black box has a sunken frame two pixels wide: seen along its
    // right and bottom edges, where the preview does not reach.
    void previewBoxHasATwoPixelFrame()
    {
        // A scale of 50 keeps the centred tile away from the right and bottom edges, so only the
        // box's own pixels are there.
        SetSetting(&SettingValues::backgroundStyle, 2);
        SetSetting(&SettingValues::BackImageScale, 50);
        QVERIFY(open());
        control<QTabWidget>("tabs")->setCurrentIndex(1);
        auto *box = control<QFrame>("texturePreviewBox");
        // 1575 twips square, converted to pixels per axis.
        QCOMPARE(box->size(), QSize(PixelsFromTwipsX(1575), PixelsFromTwipsY(1575)));
        const QImage image = box->grab().toImage();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        const QColor black(Qt::black);
        for (int i : {0, 1}) {
            // The two outermost pixels on the right and bottom belong to the frame, so they are
            // not black.
            QVERIFY(QColor(image.pixel(right - i, bottom / 2)) != black);
            QVERIFY(QColor(image.pixel(right / 2, bottom - i)) != black);
        }
        // The third pixel in is the black inside.
        QCOMPARE(QColor(image.pixel(right - 2, bottom / 2)), black);
        QCOMPARE(QColor(image.pixel(right / 2, bottom - 2)), black);
    }

    // One row per ColourButtons entry, named after its button.
    void colourButtons_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(ColourButtons)); ++row)
            QTest::newRow(ColourButtons[row].button) << row;
    }
    // The hook answers at once with (10, 20, 30); the click must store it, recolour the swatch,
    // repaint and play button.wav.
    void colourButtons()
    {
        QFETCH(int, row);
        const ColourButton &b = ColourButtons[row];
        // Selecting the row's style first makes the button's frame the one in force, so the
        // repaint shows the new colour.
        SetSetting(&SettingValues::backgroundStyle, b.style);
        QVERIFY(open());
        const int before = b.field.get();
        QColor offered;
        // Records the colour offered, then answers through the callback, like a picker whose OK
        // was pressed.
        OptionsDialog::colourPicker = [&](QWidget *, const QColor &current, const OptionsDialog::ColourChosen &chosen) {
            offered = current;
            chosen(QColor(10, 20, 30));
        };
        markMainBackground();
        control<QPushButton>(b.button)->click();
        QCOMPARE(offered, QColor(PackedToRgb(before)));
        // Red in the low byte: 10 + 5120 + 1966080 = 1971210.
        QCOMPARE(b.field.get(), 10 + 256 * 20 + 65536 * 30);
        QCOMPARE(control<QLabel>(b.swatch)->palette().color(QPalette::Window), QColor(10, 20, 30));
        QVERIFY(mainShowsItsSettings());
        QCOMPARE(played(), QStringList{"button.wav"});
    }

    // Same rows as colourButtons.
    void colourCancelChangesNothing_data()
    {
        colourButtons_data();
    }
    // An invalid QColor answers as a cancel: nothing is written or repainted, yet the button's
    // click sound still plays.
    void colourCancelChangesNothing()
    {
        QFETCH(int, row);
        const ColourButton &b = ColourButtons[row];
        QVERIFY(open());
        const SettingValues before = Settings();
        const QColor swatch = control<QLabel>(b.swatch)->palette().color(QPalette::Window);
        OptionsDialog::colourPicker = [](QWidget *, const QColor &, const OptionsDialog::ColourChosen &chosen) {
            chosen(QColor());
        };
        markMainBackground();
        control<QPushButton>(b.button)->click();
        QVERIFY(Settings() == before);
        QCOMPARE(control<QLabel>(b.swatch)->palette().color(QPalette::Window), swatch);
        QVERIFY(mainBackgroundUntouched());
        QCOMPARE(played(), QStringList{"button.wav"});
    }

    // The system's picker opens beside the dialog and the click returns at
    // once; its OK writes the colour, its Cancel nothing.
    void systemColourPickerAnswersLater_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // With the hooks restored in cleanup, the click creates a QColorDialog named colourPicker
    // inside the dialog and returns without waiting for it.
    void systemColourPickerAnswersLater()
    {
        QFETCH(bool, accept);
        SetSetting(&SettingValues::backgroundStyle, 0);
        QVERIFY(open());
        const int before = Settings().SolidBackColor;
        control<QPushButton>("solidColourButton")->click();
        auto *picker = m_dialog->findChild<QColorDialog *>(QStringLiteral("colourPicker"));
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->currentColor(), QColor(PackedToRgb(before)));
        // Nothing is stored until the picker answers.
        QCOMPARE(Settings().SolidBackColor, before);
        picker->setCurrentColor(QColor(10, 20, 30));
        // accept() stores the picker's colour; reject() leaves the setting as it was.
        if (accept)
            picker->accept();
        else
            picker->reject();
        QCOMPARE(Settings().SolidBackColor, accept ? 10 + 256 * 20 + 65536 * 30 : before);
        // The swatch always follows the stored value, in both rows.
        QCOMPARE(control<QLabel>("solidColourSwatch")->palette().color(QPalette::Window),
                 QColor(PackedToRgb(Settings().SolidBackColor)));
    }

    // The file must exist, since a path that does not exist is refused, as the next test's
    // "missing file" row shows.
    void soundFileIsChosenInItsFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString chosen = dir.filePath(QStringLiteral("chime.wav"));
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString stored = Settings().SoundPath[4];
        QString folder, fileName;
        // Records the folder and file name offered and answers the file made above.
        OptionsDialog::filePicker = [&](QWidget *, const QString &f, const QString &n) {
            folder = f;
            fileName = n;
            return chosen;
        };
        QVERIFY(open());
        control<QPushButton>("soundPickButtons(4)")->click();
        // The picker opens in the folder of the slot's stored path.
        QCOMPARE(folder, QFileInfo(stored).path());
        QCOMPARE(fileName, QStringLiteral("card.wav"));
        // Stored with the platform's separators.
        QCOMPARE(Settings().SoundPath[4], QDir::toNativeSeparators(chosen));
        QCOMPARE(played(), QStringList{"button.wav"});
    }

    void soundFileCancelChangesNothing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << QString();
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/orvane/chime.wav");
    }
    // An empty answer is a cancel and a path to no file is refused; either way nothing is written,
    // though the button sound plays.
    void soundFileCancelChangesNothing()
    {
        QFETCH(QString, answer);
        OptionsDialog::filePicker = [&](QWidget *, const QString &, const QString &) { return answer; };
        QVERIFY(open());
        const SettingValues before = Settings();
        control<QPushButton>("soundPickButtons(0)")->click();
        QVERIFY(Settings() == before);
        QCOMPARE(played(), QStringList{"button.wav"});
    }

    // OK plays button.wav and closes the dialog; changes made in it stay in memory.
    void okClosesAndKeepsTheChanges()
    {
        QVERIFY(open());
        box("splashBox")->click();
        QTest::mouseClick(control<QPushButton>("okButton"), Qt::LeftButton);
        QVERIFY(!IsOpen<OptionsDialog>());
        QTRY_VERIFY(!m_dialog);
        QCOMPARE(Settings().SplashOnOff, 0);
        // check.wav from the splash box, then button.wav from OK.
        QCOMPARE(played(), (QStringList{"check.wav", "button.wav"}));
        // Only the main window's close saves.
        QCOMPARE(SettingsStore().ReadSetting(QStringLiteral("SystemSettings"), QStringLiteral("SplashOnOff"), -1),
                 QStringLiteral("-1"));
    }

    // ShowOptionsDialog returns with the dialog shown as the application-modal widget, so the test
    // can reach and close it.
    void showRunsModallyOverTheMainWindow()
    {
        ShowOptionsDialog(m_main);
        QPointer<OptionsDialog> dialog = qobject_cast<OptionsDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(IsOpen<OptionsDialog>());
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        const QRect placed = dialog->frameGeometry();
        dialog->okButton->click();
        QVERIFY(!IsOpen<OptionsDialog>());
        QTRY_VERIFY(!dialog);
        // Centred on the main window (give or take the frame), but kept on the screen.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const int centredTop = m_main->frameGeometry().center().y() - placed.height() / 2;
        // Worked example: with the main window centred at y 400, a dialog 300 high and a work area
        // from 0 to 767, the centred top is 250, inside the clamp range 0 to 468, so 250 is
        // expected.
        const int top = std::clamp(centredTop, area.top(), area.bottom() + 1 - placed.height());
        // Allows 4 pixels for the window frame.
        QVERIFY(std::abs(placed.top() - top) <= 4);
        QVERIFY(area.contains(placed));
    }

    // Reset All closes the dialog and main window, then starts a new main window from the reset
    // values.
    void resetAllOptionsRestartsFromTheResetValues()
    {
        {
            // Sound slot 7 is written to the store before loading; after the reset those entries
            // must still be there.
            SettingsStore store;
            store.WriteSetting(QStringLiteral("Sounds"), QStringLiteral("Sounds7"), QStringLiteral("/elsewhere/7.wav"));
            store.WriteSetting(QStringLiteral("Sounds"), QStringLiteral("SoundsONOff7"), 1);
            QVERIFY(store.Commit());
        }
        LoadSettings(); // shrinking close on, layout 0: both differ from the reset values
        QVERIFY(open());
        control<QRadioButton>("layoutOptions(3)")->click();
        QCOMPARE(Settings().CardLayout, 3);
        // Only sounds from the reset itself are counted: close.wav but not button.wav.
        m_player.plays.clear();

        StripWindow *old = m_main;
        control<QPushButton>("resetAllButton")->click();
        QTRY_VERIFY(!IsOpen<OptionsDialog>());
        // The new main window shows up later, so this polls until it is there and differs from the
        // old one.
        QTRY_VERIFY(Application::instance().mainWindow() && Application::instance().mainWindow() != old);
        // m_main now follows the new window, so cleanup closes that one.
        m_main = Application::instance().mainWindow();
        QTRY_VERIFY(!m_dialog);

        SettingsStore store;
        // The store already holds the reset values, so they come from the reset rather than from a
        // later save.
        QCOMPARE(store.ReadSetting(QStringLiteral("SystemSettings"), QStringLiteral("ShrinkWindow"), -1), "0");
        QCOMPARE(store.ReadSetting(QStringLiteral("SystemSettings"), QStringLiteral("CardLayout"), -1), "1");
        QCOMPARE(store.ReadSetting(QStringLiteral("Sounds"), QStringLiteral("Sounds7"), QString()), "/elsewhere/7.wav");
        QCOMPARE(store.ReadSetting(QStringLiteral("Sounds"), QStringLiteral("SoundsONOff7"), -1), "1");
        QCOMPARE(Settings().CardLayout, 1);
        QCOMPARE(Settings().ShrinkWindow, 0);
        QCOMPARE(Settings().SoundPath[7], QStringLiteral("/elsewhere/7.wav"));
        QVERIFY(played().contains(QStringLiteral("close.wav")));
        QVERIFY(!played().contains(QStringLiteral("button.wav")));

        // The strip stands docked as the reset layout docks it, not where the
        // reset values put a window of no layout: along the right edge, its title
        // in the work area, its faces square as at first run.
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        // The docked strip is compared in pixels against the work area of the screen it stands on.
        const QRect area = m_main->screen()->availableGeometry();
        const QRect outer = m_main->frameGeometry();
        QCOMPARE(outer.top(), area.top());
        QCOMPARE(outer.right(), area.right());
        QCOMPARE(outer.height(), area.height());
        QVERIFY(outer.width() < area.width() / 4);
        QVERIFY(area.contains(m_main->geometry().topLeft()));
        const CardImage *ace = m_main->deck().card(CardGroup::Spades, 12);
        QVERIFY(ace->width() >= 16);
        // A square face allows one pixel of rounding.
        QVERIFY(std::abs(ace->width() - ace->height()) <= 1);

        // And that docked strip is what the close keeps.
        const QRect twips(m_main->outer().Left(), m_main->outer().Top(), m_main->outer().Width(),
                          m_main->outer().Height());
        // The closed signal marks the end of the close, after which the store holds the saved form
        // settings.
        QSignalSpy gone(m_main, &StripWindow::closed);
        m_main->close();
        QTRY_COMPARE(gone.size(), 1);
        SettingsStore saved;
        // Reads a form setting as a number; -1 stands for a missing key.
        const auto stored = [&saved](const char *key) {
            return saved.ReadSetting(QStringLiteral("FormSettings"), QString::fromLatin1(key), -1).toInt();
        };
        QCOMPARE(QRect(stored("FrmMainLeft"), stored("FrmMainTop"), stored("FrmMainWidth"), stored("FrmMainHeight")),
                 twips);
    }

    // "below" (low = 1) stores values under each range, "above" (low = 0) values over it.
    void outOfRangeValuesLoadWithinRangeUnwritten_data()
    {
        QTest::addColumn<int>("low");
        QTest::newRow("below") << 1;
        QTest::newRow("above") << 0;
    }
    // Out-of-range values show as the nearest control state, but loading writes none of them back.
    void outOfRangeValuesLoadWithinRangeUnwritten()
    {
        QFETCH(int, low);
        SettingValues s = Settings();
        s.SplashOnOff = low ? -3 : 7;
        s.SoundEnabled[1] = low ? -1 : 5;
        s.BackImage = low ? 99 : 200;
        s.BackImageScale = low ? 20 : 1000;
        s.CardLayout = low ? -1 : 9;
        s.backgroundStyle = low ? -1 : 5;
        ProgramSettings::instance().replace(s);
        const SettingValues before = s;
        QVERIFY(open());
        QVERIFY(Settings() == before);

        // A switch under 0 shows unchecked, one over 2 shows partial, and the slot box stays
        // enabled either way.
        QCOMPARE(box("splashBox")->checkState(), low ? Qt::Unchecked : Qt::PartiallyChecked);
        QCOMPARE(box("soundBoxes(1)")->checkState(), low ? Qt::Unchecked : Qt::PartiallyChecked);
        QVERIFY(box("soundBoxes(1)")->isEnabled());
        // Bars sit at their ends: 101 or 150 for the picture, 50 or 400 for the scale.
        QCOMPARE(control<QScrollBar>("textureBar")->value(), low ? 101 : 150);
        QCOMPARE(control<QScrollBar>("tileSizeBar")->value(), low ? 50 : 400);
        QVERIFY(control<QRadioButton>(low ? "layoutOptions(0)" : "layoutOptions(3)")->isChecked());
        // No background style matches, so no radio button is checked.
        for (int k = 0; k < 3; ++k)
            QVERIFY(!control<QRadioButton>(QStringLiteral("backgroundStyleOptions(%1)").arg(k))->isChecked());
        QVERIFY(!frameShown("solidFrame"));
        QVERIFY(!frameShown("textureFrame"));

        // A control the user changes writes its setting; the others stay as stored.
        control<QScrollBar>("tileSizeBar")->setValue(low ? 60 : 390);
        QCOMPARE(Settings().BackImageScale, low ? 60 : 390);
        QCOMPARE(Settings().SplashOnOff, before.SplashOnOff);
        QCOMPARE(Settings().BackImage, before.BackImage);
        QCOMPARE(Settings().CardLayout, before.CardLayout);
        // OK writes nothing either, so the out-of-range sound switch is still stored as it was.
        control<QPushButton>("okButton")->click();
        QCOMPARE(Settings().SoundEnabled[1], before.SoundEnabled[1]);
    }
};

// Creates the application object and runs every private slot as a test; the moc include is needed
// because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestFrmOptions)
#include "tst_optionsdialog.moc"

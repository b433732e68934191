/*
 * Drives the splash screen, tip window, about box and licence viewer through their layout,
 * drawing, check boxes, every way of closing and the always-on-top setting. initTestCase routes
 * sounds to a RecordingPlayer, message boxes to a lambda that appends to m_messages, and program
 * launches to FakeSystem. Before each test, init starts from a first run with sound on and
 * shrinking off. After each test, cleanup closes any SecondaryWindow left open and flushes
 * deferred deletes, so every test begins with none of the four windows open. Tests that need their
 * own tips or licence file point the program folder at a fresh temporary folder through
 * useDataFolder.
 */
#include "recordingplayer.h"
#include "testsupport.h"

#include "platform/desktop/screens.h"
#include "platform/sound/soundeffects.h"
#include "platform/desktop/sysinfo.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/licencewindow.h"
#include "ui/common/shrinkingclose.h"
#include "ui/dialogs/splashwindow.h"
#include "ui/dialogs/tipwindow.h"
#include "windowsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Sees whether a window is drawn with a shrinking mask before it goes, and
// what its controls look like meanwhile.
class ShrinkWatcher : public QObject {
public:
    // The watched control is optional; without one, only the shrink itself is recorded.
    explicit ShrinkWatcher(QWidget *window, QWidget *control = nullptr)
        : m_window(window)
        , m_control(control)
    {
        // Filters only the window's own events, so paints of its child widgets do not count as
        // shrinking.
        window->installEventFilter(this);
    }
    // Stays false unless the window is painted or updated while it carries a non-empty mask.
    bool shrunk = false;
    // Keeps the control's state at the last masked paint or update, because each such event
    // overwrites it; it stays true if none is seen.
    bool controlEnabledWhileShrinking = true;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A non-empty mask during an update request or paint is taken as the window being drawn
        // shrinking.
        if ((event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) && m_window
            && !m_window->mask().isEmpty()) {
            shrunk = true;
            if (m_control)
                controlEnabledWhileShrinking = m_control->isEnabled();
        }
        // Returning false lets the window handle every event as it normally would; the watcher
        // only looks.
        return false;
    }

private:
    // Guarded pointers become null once the window or control is deleted, so later events never
    // reach a destroyed widget through them.
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_control;
};

// Stands in for the system: there is no registry, no file exists, and every program is found under
// /usr/bin, while startWorks decides whether starting it succeeds.
class FakeSystem : public SysInfoEnvironment {
public:
    bool startWorks = true;
    QStringList started;
    RegistryReader *registry() override { return nullptr; }
    bool fileExists(const QString &) override { return false; }
    QString findExecutable(const QString &name) override { return QStringLiteral("/usr/bin/") + name; }
    // Records a program only when starting succeeds, so a failed start leaves started empty.
    bool startDetached(const QString &program, const QStringList &) override
    {
        if (startWorks)
            started.append(program);
        return startWorks;
    }
};

// One message box the program asked to show, as recorded by the lambda set in initTestCase.
struct Message {
    QPointer<QWidget> parent;
    QString text;
    QString caption;
    // Whether a LicenceWindow was already open when the message appeared, which lets a test check
    // that the message comes before the viewer.
    bool viewerOpenMeanwhile = false;
};

// The close box, as the window system delivers it.
void PressCloseBox(QWidget *window)
{
    // The event goes to the window handle, which exists only once the widget has been shown, so
    // the window must already be on screen.
    QCloseEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// The offscreen platform cannot shape or raise windows and says so at every
// step of a shrink; that is not what these tests look at.
QtMessageHandler PreviousHandler = nullptr;
void QuietPlatformHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only messages with this prefix are dropped; every other message goes to the handler that was
    // installed before.
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    // PreviousHandler is set in initTestCase before this handler can receive anything.
    PreviousHandler(type, context, message);
}

void DeleteClosedWindows()
{
    // Windows closed with deleteLater stay alive until deferred deletes are processed; flushing
    // them here destroys them now, so guarded pointers to them become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QRgb PixelAt(QWidget *window, QPoint at)
{
    // The grab is in device pixels, so the logical point is scaled: at a ratio of 2, (0, 2) reads
    // the pixel at (0, 4).
    return window->grab().toImage().pixel(at * window->devicePixelRatioF());
}
} // namespace

class TestAuxWindows : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    // Filled by the message-box lambda and emptied in init before every test.
    QList<Message> m_messages;
    FakeSystem m_system;
    // Held by pointer so that each useDataFolder call deletes the previous temporary folder and
    // its files.
    std::unique_ptr<QTemporaryDir> m_dataDir;

    QStringList sounds() const
    {
        // Keeps only file names, in playing order, so the folder the sounds come from does not
        // matter.
        QStringList names;
        for (const RecordingPlayer::Play &play : m_player.plays)
            names.append(QFileInfo(play.path).fileName());
        return names;
    }

    // A program folder of our own, with the data files the test gives.
    QString useDataFolder(const QString &relativePath = {}, const QByteArray &bytes = {})
    {
        // A new folder on every call, so files written by earlier tests are never seen.
        m_dataDir = std::make_unique<QTemporaryDir>();
        SetProgramDirectoryForTesting(m_dataDir->path());
        // With no path given, the program folder has no data files at all, which the missing-file
        // cases rely on.
        if (relativePath.isEmpty())
            return {};
        const QString path = m_dataDir->filePath(relativePath);
        // Creates the subfolder, such as tips or EULA, before the file is written.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    SecondaryWindow *open(const QString &kind)
    {
        SecondaryWindow *window = nullptr;
        // The splash comes from ShowSplash(false), the way it opens at startup with its close
        // timer running; the other kinds are created and shown directly.
        if (kind == QLatin1String("splash"))
            return ShowSplash(false);
        if (kind == QLatin1String("tip"))
            window = new TipWindow;
        else if (kind == QLatin1String("about"))
            window = new AboutBox;
        else
            window = new LicenceWindow;
        window->show();
        return window;
    }

    // Uses the same mapping from kind to window class as open.
    static bool isOpen(const QString &kind)
    {
        if (kind == QLatin1String("splash"))
            return IsOpen<SplashWindow>();
        if (kind == QLatin1String("tip"))
            return IsOpen<TipWindow>();
        if (kind == QLatin1String("about"))
            return IsOpen<AboutBox>();
        return IsOpen<LicenceWindow>();
    }

    static QStringList lines(const QString &path)
    {
        // Reads through TipList, so the expected lines are split the same way as the window's own
        // list.
        TipList tips;
        tips.load(path);
        return tips.lines();
    }

private slots:
    void initTestCase()
    {
        // Installed once for the whole run and put back in cleanupTestCase.
        PreviousHandler = qInstallMessageHandler(QuietPlatformHandler);
        SetWavePlayer(&m_player);
        SetSysInfoEnvironmentForTesting(&m_system);
        const auto record = [this](QWidget *parent, const QString &text, const QString &caption) {
            // Notes whether the licence viewer was already open when each message arrived.
            m_messages.append({parent, text, caption, IsOpen<LicenceWindow>()});
        };
        SetMessageBoxForTesting(record);
    }

    void init()
    {
        // Each test starts from first-run settings with sound on and shrinking off, and tests that
        // need other values set them afterwards.
        StartFromFirstRun();
        SetSetting(&SettingValues::SoundOnOff, 1);
        SetSetting(&SettingValues::ShrinkWindow, 0);
        m_player.plays.clear();
        m_messages.clear();
        // Assigning resets the fields in place, so the address registered in initTestCase stays
        // valid.
        m_system = FakeSystem();
    }

    void cleanup()
    {
        // Every SecondaryWindow still open is closed at once, whatever shrinking is set to.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<SecondaryWindow *>(window))
                CloseAtOnce(window);
        DeleteClosedWindows();
        // None of the four windows may survive a test, or the next test would find an old one.
        QVERIFY(!IsOpen<SplashWindow>() && !IsOpen<TipWindow>() && !IsOpen<AboutBox>() && !IsOpen<LicenceWindow>());
    }

    // Loading

    // Every control in its window's layout: shown, inside the window, and the
    // window as large as its layout asks and no larger or smaller. Drawn
    // controls and timers are only there.
    void everyWindowIsBuiltFromItsLayout_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("there");
        QTest::newRow("splash") << "splash"
                                << "SplashWindow"
                                << ""
                                << QStringList{"suitImages(0)", "suitImages(1)", "suitImages(2)",  "suitImages(3)",
                                               "productLabel",  "platformLabel", "copyrightLabel", "companyLabel",
                                               "warningLabel",  "closeButton",   "startupBox",     "startupLabel"}
                                << QStringList{"closeTimer"};
        QTest::newRow("tip") << "tip"
                             << "TipWindow"
                             << "Tip of The Day"
                             << QStringList{"picture",       "titleLabel", "tipText",     "okButton",
                                            "nextTipButton", "startupBox", "startupLabel"}
                             << QStringList{};
        QTest::newRow("about") << "about"
                               << "AboutBox"
                               << "About Orvane Tallyboard"
                               << QStringList{"suitImages(0)",   "suitImages(1)", "suitImages(2)",
                                              "suitImages(3)",   "versionLabel",  "descriptionLabel",
                                              "disclaimerLabel", "okButton",      "systemInfoButton"}
                               << QStringList{"etchedRule(0)", "etchedRule(1)"};
        QTest::newRow("eula") << "eula"
                              << "LicenceWindow"
                              << "End User License Agreement" << QStringList{"licenceText", "closeButton"}
                              << QStringList{};
    }
    void everyWindowIsBuiltFromItsLayout()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, there);
        SecondaryWindow *window = open(kind);
        QCOMPARE(window->objectName(), name);
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(window->layout());
        // The window is fixed in size: its size equals both its minimum and maximum, and
        // expandedTo leaves it unchanged only when it is at least the layout's minimum in both
        // directions.
        QCOMPARE(window->size(), window->minimumSize());
        QVERIFY(window->size().expandedTo(window->layout()->totalMinimumSize()) == window->size());
        QCOMPARE(window->minimumSize(), window->maximumSize());
        for (const QString &control : there + shown) {
            // Looked up as QObject so that timers, which are not widgets, are found too; names
            // such as suitImages(0) are the object names of array members.
            QObject *child = window->findChild<QObject *>(control);
            QVERIFY2(child, qPrintable(control));
            auto *widget = qobject_cast<QWidget *>(child);
            if (!widget)
                continue;
            // Every control that can take focus needs an accessible name.
            if (widget->focusPolicy() != Qt::NoFocus)
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(control));
            if (!shown.contains(control))
                continue;
            QVERIFY2(widget->isVisible(), qPrintable(control));
            // Maps the control's top-left corner into window coordinates, so that its whole
            // rectangle can be checked against the window.
            const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
            QVERIFY2(window->rect().contains(inWindow), qPrintable(control));
        }
    }

    void splashShowsTheProgramOnAGreenGradient()
    {
        SplashWindow *splash = ShowSplash(false);
        QVERIFY(splash->isVisible());
        QVERIFY(IsOpen<SplashWindow>());
        QCOMPARE(sounds(), QStringList{"splash.wav"}); // and no check-box sound
        QVERIFY(splash->startupBox->isChecked());
        QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(splash->windowType(), Qt::SplashScreen);
        // The splash is centred on the screen it is shown on.
        QCOMPARE(splash->geometry().center(), splash->screen()->geometry().center());
        QVERIFY(splash->closeTimer->isActive());
        QCOMPARE(splash->closeTimer->interval(), 6500);
        // Qt lets a coarse timer fire up to 5 % early: the splash closed a third of a second too soon.
        QCOMPARE(splash->closeTimer->timerType(), Qt::PreciseTimer);

        QCOMPARE(splash->productLabel->text(), QStringLiteral("Orvane Tallyboard v" ORVANE_VERSION_TEXT));
        const QLabel *platform = splash->platformLabel;
#ifdef Q_OS_WIN
        // On Windows the platform label is fixed text; elsewhere it comes from the running system.
        QCOMPARE(platform->text(), QStringLiteral("Win NT 9x 2k Me XP"));
#else
        // The system names itself and its kernel, whole and inside the window:
        // under the product name, ending where the copyright ends.
        QVERIFY2(platform->text().startsWith(QSysInfo::prettyProductName()), qPrintable(platform->text()));
        QVERIFY2(platform->text().endsWith(QSysInfo::kernelVersion()), qPrintable(platform->text()));
        QVERIFY(platform->y() > splash->productLabel->y());
        QVERIFY(platform->x() >= splash->productLabel->x());
        QCOMPARE(platform->geometry().right(), splash->copyrightLabel->geometry().right());
        QVERIFY(splash->rect().contains(platform->geometry()));
        // The whole platform text fits inside the label without being cut.
        QVERIFY(platform->fontMetrics().horizontalAdvance(platform->text()) <= platform->contentsRect().width());
#endif
        QCOMPARE(splash->companyLabel->text(), QStringLiteral("Orvane Software"));
        QCOMPARE(splash->warningLabel->text(),
                 QStringLiteral("Disclaimer: Please read the End User License Agreement for details."));
        QCOMPARE(splash->startupLabel->text(), QStringLiteral("Show Splash Screen at Startup"));
        QCOMPARE(splash->closeButton->text(), QStringLiteral("&Close"));
        QCOMPARE(splash->startupBox->text(), QString());
        QCOMPARE(splash->productLabel->font().pointSizeF(), 18.0);
        // The button in the middle, the pictures in a square of equal sizes.
        QVERIFY(std::abs(splash->closeButton->geometry().center().x() - splash->rect().center().x()) <= 1);
        for (QLabel *image : splash->suitImages) {
            QVERIFY(!image->pixmap().isNull());
            QCOMPARE(image->size(), splash->suitImages[0]->size());
            QCOMPARE(image->width(), image->height());
        }
        // The pictures form a two-by-two square: picture 1 beside picture 0, and picture 2 below
        // it.
        QCOMPARE(splash->suitImages[1]->y(), splash->suitImages[0]->y());
        QCOMPARE(splash->suitImages[2]->x(), splash->suitImages[0]->x());

        // Row 2 runs from the dark green end at the left edge to the bright end at the right, and
        // the check box sits on the dark colour.
        QCOMPARE(QColor(PixelAt(splash, QPoint(0, 2))), QColor(0, 128, 0));
        QCOMPARE(QColor(PixelAt(splash, QPoint(splash->width() - 1, 2))), QColor(0, 255, 0));
        QCOMPARE(splash->startupBox->palette().color(QPalette::Window), QColor(0, 128, 0));
    }

    void aboutShowsTheProgramAndAnEtchedRule()
    {
        auto *about = static_cast<AboutBox *>(open(QStringLiteral("about")));
        QVERIFY(IsOpen<AboutBox>());
        QVERIFY(sounds().isEmpty());
        QCOMPARE(about->versionLabel->text(), QStringLiteral("Orvane Tallyboard v" ORVANE_VERSION_TEXT));
        QVERIFY(about->versionLabel->font().bold());
        QCOMPARE(about->descriptionLabel->text(), QStringLiteral("Orvane Hearts, Spades, and Bridge Tallyboard"));
        QCOMPARE(about->disclaimerLabel->text(),
                 QStringLiteral("Disclaimer: Please read the End User License Agreement for details."));
        QCOMPARE(about->okButton->text(), QStringLiteral("OK"));
        QCOMPARE(about->systemInfoButton->text(), QStringLiteral("&System Info..."));
        QVERIFY(about->okButton->isDefault());

        // Grey above white, across the window below the pictures, the gradient
        // above and below them.
        const QImage image = about->grab().toImage();
        // The grab is in device pixels, so every widget coordinate below is multiplied by this
        // ratio.
        const qreal ratio = image.devicePixelRatio();
        const QFrame *greyLine = about->etchedRule[1];
        const QFrame *whiteLine = about->etchedRule[0];
        QVERIFY(greyLine->y() > about->suitImages[2]->geometry().bottom());
        // The grey row is the grey line's top; the white rows run from the white line's top to one
        // row past its bottom.
        const int grey = int(greyLine->y() * ratio);
        const int white = int(whiteLine->y() * ratio);
        const int below = int((whiteLine->geometry().bottom() + 1) * ratio);
        QVERIFY(white > grey);
        QVERIFY(below > white);
        // Checks two columns, each 2 pixels inside an end of the grey line.
        for (const int x : {greyLine->x() + 2, greyLine->geometry().right() - 2}) {
            const int at = int(x * ratio);
            QCOMPARE(QColor(image.pixel(at, grey - 1)).red(), 0); // the gradient above
            QCOMPARE(QColor(image.pixel(at, grey)), QColor(0x80, 0x80, 0x80));
            for (int y = white; y < below; ++y)
                QCOMPARE(QColor(image.pixel(at, y)), QColor(Qt::white));
            QCOMPARE(qRed(image.pixel(at, below)), 0); // the gradient again
        }
        // The rule spans more than nine tenths of the window: with a 400-pixel window it must be
        // wider than 360.
        QVERIFY(greyLine->width() > about->width() * 9 / 10);
        QCOMPARE(QColor(image.pixel(0, 2)), QColor(0, 128, 0));
        QCOMPARE(QColor(image.pixel(about->width() - 1, 2)), QColor(0, 255, 0));
    }

    // The splash screen, the about box and the licence viewer stand on the
    // same green gradient, dark at the left edge and bright at the right.
    void greenGradientBehindTheWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("splash") << "splash";
        QTest::newRow("about") << "about";
        QTest::newRow("licence") << "eula";
    }
    void greenGradientBehindTheWindow()
    {
        QFETCH(QString, kind);
        SecondaryWindow *window = open(kind);
        const QImage image = window->grab().toImage();
        const int right = image.width() - 1;
        QCOMPARE(QColor(image.pixel(0, 2)), QColor(0, 128, 0));
        QCOMPARE(QColor(image.pixel(right, 2)), QColor(0, 255, 0));
        // Across row 2, red and blue stay at zero and green never falls from one pixel to the
        // next.
        for (int x = 1; x <= right; ++x) {
            const QColor here(image.pixel(x, 2));
            QVERIFY2(here.red() == 0 && here.blue() == 0 && here.green() >= QColor(image.pixel(x - 1, 2)).green(),
                     qPrintable(QString::number(x)));
        }
    }

    void tipShowsOneLineOfTheTipsFile()
    {
        auto *tip = static_cast<TipWindow *>(open(QStringLiteral("tip")));
        // The tips file from the real program folder, which has to hold more than 3 lines.
        const QStringList all = lines(TipsFilePath());
        QVERIFY(all.size() > 3);
        QVERIFY(IsOpen<TipWindow>());
        QVERIFY(sounds().isEmpty());
        QCOMPARE(tip->tips().lines(), all);
        QVERIFY(tip->tips().number() >= 1 && tip->tips().number() <= all.size());
        // Tip numbers are 1-based, hence the subtraction.
        QCOMPARE(tip->tipText->text(), all.at(tip->tips().number() - 1));
        QCOMPARE(tip->titleLabel->text(), QStringLiteral("Tip of The Day"));
        QCOMPARE(tip->startupLabel->text(), QStringLiteral("Show Tips at Startup"));
        QCOMPARE(tip->okButton->text(), QStringLiteral("&OK"));
        QCOMPARE(tip->nextTipButton->text(), QStringLiteral("&Next Tip"));
        QVERIFY(tip->okButton->isDefault());
        QVERIFY(!tip->picture->pixmap().isNull());
        // The tip and its title inside the white panel, the title beside the bulb.
        QVERIFY(tip->picture->geometry().contains(QRect(tip->tipText->mapTo(tip, QPoint(0, 0)), tip->tipText->size())));
        // The title starts to the right of the bulb picture, measured in logical pixels.
        QVERIFY(tip->titleLabel->x() >= tip->picture->pixmap().deviceIndependentSize().width());
    }

    void nextTipStepsThroughTheFileAndWraps()
    {
        // Three lines with an empty one in the middle, so the wrap and the empty tip are both
        // seen.
        useDataFolder(QStringLiteral("tips/EnglTip.txt"), "first\r\n\r\nthird\r\n");
        auto *tip = static_cast<TipWindow *>(open(QStringLiteral("tip")));
        QCOMPARE(tip->tips().lines(), (QStringList{"first", "", "third"}));
        const QStringList expected{"first", "", "third"};
        for (int step = 1; step <= 3; ++step) {
            const int before = tip->tips().number();
            QTest::mouseClick(tip->nextTipButton, Qt::LeftButton);
            // Wraps from 3 back to 1: 3 % 3 + 1 = 1, and 1 % 3 + 1 = 2.
            const int after = before % 3 + 1;
            QCOMPARE(tip->tips().number(), after);
            QCOMPARE(tip->tipText->text(), expected.at(after - 1)); // the empty line shows as an empty tip
        }
        // Each click on Next Tip plays one button sound.
        QCOMPARE(sounds(), (QStringList{"button.wav", "button.wav", "button.wav"}));
    }

    void withoutTipsTheTipAreaSaysSo_data()
    {
        QTest::addColumn<bool>("emptyFile");
        QTest::addColumn<QString>("shown");
        // A missing file shows a message in the tip area, while an empty file shows empty text.
        QTest::newRow("missing file") << false << "That the EnglTip.txt file was not found.";
        QTest::newRow("empty file") << true << "";
    }
    void withoutTipsTheTipAreaSaysSo()
    {
        QFETCH(bool, emptyFile);
        QFETCH(QString, shown);
        if (emptyFile) {
            useDataFolder(QStringLiteral("tips/EnglTip.txt"), QByteArray());
        } else {
            useDataFolder();
            // The warning must be expected before the window loads its file.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The data file .*/tips/EnglTip.txt is missing"));
        }
        auto *tip = static_cast<TipWindow *>(open(QStringLiteral("tip")));
        QVERIFY(IsOpen<TipWindow>());
        QCOMPARE(tip->tipText->text(), shown);
        // Next Tip with nothing to show still plays its sound and leaves the text as it was.
        QTest::mouseClick(tip->nextTipButton, Qt::LeftButton);
        QCOMPARE(tip->tipText->text(), shown);
        QCOMPARE(sounds(), QStringList{"button.wav"});
    }

    void garbageTipsFilesStillOpen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray binary;
        // 65536 bytes of assorted values, including ones that are not valid UTF-8.
        for (int i = 0; i < 65536; ++i)
            binary.append(char(i * 7919 % 256));
        QTest::newRow("binary") << binary;
        // A single line with no line end, three times the size cap.
        QTest::newRow("one enormous line") << QByteArray(3 * MaxTipsFileBytes, 'x');
        // Markup has to appear as literal text, which the PlainText format check below confirms.
        QTest::newRow("markup") << QByteArray("<b>not bold</b> & <a href='x'>no link</a>");
    }
    void garbageTipsFilesStillOpen()
    {
        QFETCH(QByteArray, bytes);
        useDataFolder(QStringLiteral("tips/EnglTip.txt"), bytes);
        auto *tip = static_cast<TipWindow *>(open(QStringLiteral("tip")));
        QVERIFY(IsOpen<TipWindow>());
        QVERIFY(tip->tips().hasCurrent());
        // Whatever the file holds, the shown tip is capped at MaxShownTipChars characters.
        QVERIFY(tip->tipText->text().size() <= MaxShownTipChars);
        QCOMPARE(tip->tipText->textFormat(), Qt::PlainText);
    }

    void licenceTextShowsWhole()
    {
        auto *viewer = static_cast<LicenceWindow *>(open(QStringLiteral("eula")));
        QFile file(LicenceFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The shipped licence uses CR LF, and the viewer shows each line end as LF.
        QVERIFY(bytes.contains("\r\n"));
        QVERIFY(m_messages.isEmpty());
        QVERIFY(IsOpen<LicenceWindow>());
        QCOMPARE(viewer->licenceText->toPlainText(),
                 QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // A trailing CR LF opens one more, empty, block, so two line ends give three blocks.
        QCOMPARE(viewer->licenceText->document()->blockCount(), bytes.count("\r\n") + 1);
        QCOMPARE(viewer->licenceText->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(viewer->licenceText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(viewer->licenceText->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(viewer->closeButton->text(), QStringLiteral("&Close"));
        QCOMPARE(viewer->licenceText->textCursor().position(), 0); // opens at the top
    }

    void missingLicenceSaysSoFirst()
    {
        useDataFolder();
        // The warning is expected before opening, because the viewer reports the missing file
        // while loading.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The data file .*/EULA/EnglEULA.txt is missing"));
        auto *viewer = static_cast<LicenceWindow *>(open(QStringLiteral("eula")));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text, QStringLiteral("The EnglEULA.txt file has been deleted or moved."));
        QCOMPARE(m_messages[0].caption, QStringLiteral("File Missing"));
        // The message appears before the viewer is open, and the viewer then opens showing its
        // caption as text.
        QVERIFY(!m_messages[0].viewerOpenMeanwhile);
        QCOMPARE(viewer->licenceText->toPlainText(), QStringLiteral("File Missing"));
        QVERIFY(IsOpen<LicenceWindow>());
    }

    void oddLicenceFilesStillOpen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("start");
        QByteArray binary;
        for (int i = 0; i < 65536; ++i)
            binary.append(char(i * 7919 % 256));
        QByteArray big;
        // Grows in whole lines until the file reaches five mebibytes.
        while (big.size() < 5 * 1024 * 1024)
            big.append("A long licence, line after line, clause after clause.\r\n");
        // An empty start matches any text, so the binary row only needs the text to be non-empty.
        QTest::newRow("binary") << binary << QString();
        QTest::newRow("western code page") << QByteArray("Licen\xe7"
                                                         "e \x93"
                                                         "text\x94")
                                           << "Licençe “text”";
        QTest::newRow("five megabytes") << big << "A long licence";
        // Ten bytes over the limit, so only part of the file can be shown.
        QTest::newRow("larger than the viewer reads") << QByteArray(MaxLicenceFileBytes + 10, 'x') << "xxx";
    }
    void oddLicenceFilesStillOpen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, start);
        useDataFolder(QStringLiteral("EULA/EnglEULA.txt"), bytes);
        auto *viewer = static_cast<LicenceWindow *>(open(QStringLiteral("eula")));
        QVERIFY(m_messages.isEmpty());
        QVERIFY(IsOpen<LicenceWindow>());
        const QString text = viewer->licenceText->toPlainText();
        QVERIFY(!text.isEmpty());
        // The limit in characters, plus one inserted break per shown line of MaxShownLineChars,
        // plus one: a limit of 1000 with 100 characters per line allows 1011.
        QVERIFY(text.size() <= MaxLicenceFileBytes + MaxLicenceFileBytes / MaxShownLineChars + 1);
        QVERIFY2(text.startsWith(start), qPrintable(text.left(20)));
    }

    // Check boxes

    void checkBoxesSoundOnlyAfterLoading_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("stored");
        // Four rows: each window with its setting stored off and stored on.
        for (const char *kind : {"splash", "tip"})
            for (int stored : {0, 1})
                QTest::addRow("%s, stored %d", kind, stored) << QString::fromLatin1(kind) << stored;
    }
    void checkBoxesSoundOnlyAfterLoading()
    {
        QFETCH(QString, kind);
        QFETCH(int, stored);
        const bool splash = kind == QLatin1String("splash");
        const SettingField field = splash ? &SettingValues::SplashOnOff : &SettingValues::TipsOnOff;
        // A reference into the live settings, so reads after each click see the value the click
        // stored.
        const int32_t &setting = Settings().*field;
        SetSetting(field, stored);
        SecondaryWindow *window = open(kind);
        QCheckBox *box =
            splash ? static_cast<SplashWindow *>(window)->startupBox : static_cast<TipWindow *>(window)->startupBox;
        QCOMPARE(box->isChecked(), stored == 1);
        QCOMPARE(setting, stored);
        // Loading the stored state into the box must not play the check sound.
        QVERIFY(!sounds().contains(QStringLiteral("check.wav")));

        // Cleared so that only the two clicks' sounds are counted.
        m_player.plays.clear();
        QTest::mouseClick(box, Qt::LeftButton);
        // Each click stores the flipped value at once.
        QCOMPARE(setting, 1 - stored);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(setting, stored);
        QCOMPARE(sounds(), (QStringList{"check.wav", "check.wav"}));
    }

    // Closing

    // Every way each window closes: through the shrink or at once, with the
    // button's sound or none, and never starting anything on the way.
    void everyWindowClosesEveryWay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");     // click, key, background, timer or closebox
        QTest::addColumn<QString>("control"); // what is clicked or takes the key
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shrinks");
        QTest::addColumn<int>("enabledWhileShrinking"); // of the splash's Close button; -1: not watched
        QTest::addColumn<QStringList>("sounds");
        const QStringList button{"button.wav"};
        const QStringList none;
        // Closed by its timer, the splash shows its Close button disabled while it shrinks; every
        // other way of closing leaves it enabled.
        QTest::newRow("splash: timer") << "splash"
                                       << "timer"
                                       << "" << 0 << true << 0 << none;
        QTest::newRow("splash: Close button") << "splash"
                                              << "click"
                                              << "closeButton" << 0 << true << 1 << button;
        QTest::newRow("splash: Space on the Close button")
            << "splash"
            << "key"
            << "closeButton" << int(Qt::Key_Space) << true << 1 << button;
        QTest::newRow("splash: click on the background") << "splash"
                                                         << "background"
                                                         << "" << 0 << true << 1 << none;
        // A key that is not the button's reaches the window.
        QTest::newRow("splash: key typed") << "splash"
                                           << "key"
                                           << "closeButton" << int(Qt::Key_X) << true << 1 << none;
        QTest::newRow("splash: Esc") << "splash"
                                     << "key"
                                     << "closeButton" << int(Qt::Key_Escape) << true << 1 << none;
        QTest::newRow("splash: close box") << "splash"
                                           << "closebox"
                                           << "" << 0 << true << 1 << none;
        QTest::newRow("tip: OK") << "tip"
                                 << "click"
                                 << "okButton" << 0 << true << -1 << button;
        QTest::newRow("tip: Esc") << "tip"
                                  << "key"
                                  << "nextTipButton" << int(Qt::Key_Escape) << true << -1 << button;
        QTest::newRow("tip: Enter") << "tip"
                                    << "key"
                                    << "startupBox" << int(Qt::Key_Return) << true << -1 << button;
        QTest::newRow("tip: close box") << "tip"
                                        << "closebox"
                                        << "" << 0 << true << -1 << none;
        QTest::newRow("about: OK") << "about"
                                   << "click"
                                   << "okButton" << 0 << true << -1 << button;
        QTest::newRow("about: Esc") << "about"
                                    << "key"
                                    << "systemInfoButton" << int(Qt::Key_Escape) << true << -1 << button;
        QTest::newRow("about: close box") << "about"
                                          << "closebox"
                                          << "" << 0 << true << -1 << none;
        // Only the licence viewer's own button shrinks it.
        QTest::newRow("licence: Close button") << "eula"
                                               << "click"
                                               << "closeButton" << 0 << true << -1 << button;
        // The close box and Esc close the licence viewer at once, without the shrink and without a
        // sound.
        QTest::newRow("licence: close box") << "eula"
                                            << "closebox"
                                            << "" << 0 << false << -1 << none;
        QTest::newRow("licence: Esc") << "eula"
                                      << "key"
                                      << "licenceText" << int(Qt::Key_Escape) << false << -1 << none;
    }
    void everyWindowClosesEveryWay()
    {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(bool, shrinks);
        QFETCH(int, enabledWhileShrinking);
        QFETCH(QStringList, sounds);
        // Shrinking is on here so that the watcher can see which ways of closing shrink the
        // window.
        SetSetting(&SettingValues::ShrinkWindow, 1);
        QPointer<SecondaryWindow> window = open(kind);
        if (kind == QLatin1String("splash"))
            m_player.plays.clear(); // its own sound at the start
        QWidget *target = control.isEmpty() ? nullptr : window->findChild<QWidget *>(control);
        QVERIFY(control.isEmpty() || target);
        auto *splash = qobject_cast<SplashWindow *>(window);
        // The watcher follows the splash's Close button only; for other windows no control is
        // watched.
        ShrinkWatcher watcher(window, splash ? splash->closeButton : nullptr);
        QVERIFY(isOpen(kind));
        if (how == QLatin1String("timer")) {
            splash->closeTimer->start(0); // rather than waiting the 6.5 seconds
            // The zero-length timer fires from the event loop, so the test waits until the window
            // reports closed.
            QVERIFY(QTest::qWaitFor([this, kind] { return !isOpen(kind); }));
        } else if (how == QLatin1String("click")) {
            QTest::mouseClick(target, Qt::LeftButton);
        } else if (how == QLatin1String("key")) {
            QTest::keyClick(target, Qt::Key(key));
        } else if (how == QLatin1String("background")) {
            // Clicks the window's background at a point clear of every control.
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(4, 4));
        } else {
            PressCloseBox(window);
        }
        // Waits until the guarded pointer becomes null, meaning the window has deleted itself.
        QTRY_VERIFY(!window);
        QCOMPARE(watcher.shrunk, shrinks);
        if (enabledWhileShrinking >= 0)
            QCOMPARE(watcher.controlEnabledWhileShrinking, enabledWhileShrinking == 1);
        QVERIFY(!isOpen(kind));
        QCOMPARE(this->sounds(), sounds);
        // No way of closing may start a program.
        QVERIFY(m_system.started.isEmpty());
        DeleteClosedWindows();
        // Flushing deferred deletes again must find nothing left of the window.
        QVERIFY(!window);
    }

    void splashIgnoresClicksOnItsLabelsAndPictures()
    {
        SplashWindow *splash = ShowSplash(false);
        // Clicks on labels and pictures must not close the splash, unlike a click on its
        // background.
        for (QWidget *control :
             {static_cast<QWidget *>(splash->warningLabel), static_cast<QWidget *>(splash->suitImages[2]),
              static_cast<QWidget *>(splash->startupLabel)})
            QTest::mouseClick(control, Qt::LeftButton);
        QVERIFY(IsOpen<SplashWindow>());
        QVERIFY(splash->isVisible());
    }

    void splashFromTheMenuStaysOpen()
    {
        SplashWindow *atStart = ShowSplash(false);
        QVERIFY(atStart->closeTimer->isActive());
        // Showing from the menu reuses the open splash and stops its close timer, and plays no
        // second splash sound.
        SplashWindow *fromMenu = ShowSplash(true);
        QCOMPARE(fromMenu, atStart); // shown again, not loaded twice
        QVERIFY(!fromMenu->closeTimer->isActive());
        QCOMPARE(sounds(), QStringList{"splash.wav"});

        // With shrinking off, the Close button closes the splash at once, and the flush below
        // destroys it.
        QTest::mouseClick(fromMenu->closeButton, Qt::LeftButton);
        DeleteClosedWindows();
        // Reopened from the menu after being destroyed, the splash is a fresh window with no timer
        // running and its button enabled.
        SplashWindow *again = ShowSplash(true);
        QVERIFY(IsOpen<SplashWindow>());
        QVERIFY(!again->closeTimer->isActive());
        QVERIFY(again->closeButton->isEnabled());
    }

    void tipOpensOnceAndComesForward()
    {
        auto owner = std::make_unique<QWidget>();
        ShowTip(owner.get());
        // A second ShowTip must not create a second window under the same owner.
        ShowTip(owner.get());
        const QList<TipWindow *> tips = owner->findChildren<TipWindow *>();
        QCOMPARE(tips.size(), 1);
        QVERIFY(tips[0]->isVisible());
        QVERIFY(!tips[0]->isModal());
        QVERIFY(IsOpen<TipWindow>());

        // Opened again after closing: read afresh, and a full cycle again.
        tips[0]->close();
        DeleteClosedWindows();
        ShowTip(owner.get());
        TipWindow *reopened = owner->findChild<TipWindow *>();
        QVERIFY(reopened);
        QStringList seen;
        // From whatever tip is first, clicking Next Tip once per line must show each line exactly
        // once.
        for (qsizetype i = 0; i < reopened->tips().lines().size(); ++i) {
            seen.append(reopened->tipText->text());
            reopened->nextTipButton->click();
        }
        seen.sort();
        QStringList all = reopened->tips().lines();
        all.sort();
        QCOMPARE(seen, all);
        reopened->close(); // before its owner goes
    }

    void aboutIsModalOverItsOwner()
    {
        auto owner = std::make_unique<QWidget>();
        owner->show();
        ShowAbout(owner.get());
        // ShowAbout returns with the box still open, so the box is found here as the active modal
        // widget.
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(IsOpen<AboutBox>());
        QVERIFY(qobject_cast<AboutBox *>(modal));
        QCOMPARE(modal->parentWidget(), owner.get());
        QCOMPARE(modal->windowModality(), Qt::ApplicationModal);
        modal->close();
        // Closing the box is seen at once, without waiting for deferred deletes.
        QVERIFY(!IsOpen<AboutBox>());
    }

    void systemInformationStartsOrIsUnavailable_data()
    {
        QTest::addColumn<bool>("startWorks");
        QTest::newRow("started") << true;
        QTest::newRow("cannot be started") << false;
    }
    void systemInformationStartsOrIsUnavailable()
    {
        QFETCH(bool, startWorks);
        // Set before the box opens, so the button's click meets the chosen outcome.
        m_system.startWorks = startWorks;
        auto *about = static_cast<AboutBox *>(open(QStringLiteral("about")));
        QTest::mouseClick(about->systemInfoButton, Qt::LeftButton);
        QCOMPARE(sounds(), QStringList{"button.wav"});
        QCOMPARE(m_system.started.size(), startWorks ? 1 : 0);
        QCOMPARE(m_messages.size(), startWorks ? 0 : 1);
        if (!startWorks) {
            QCOMPARE(m_messages[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
            QCOMPARE(m_messages[0].caption, QStringLiteral("Orvane Tallyboard"));
            // The failure message is parented to the about box, which stays open afterwards.
            QCOMPARE(m_messages[0].parent, about);
        }
        QVERIFY(about->isVisible());
        QVERIFY(IsOpen<AboutBox>());
    }

    void licenceViewerIsModalOverItsOwner()
    {
        auto owner = std::make_unique<QWidget>();
        owner->show();
        ShowEula(owner.get());
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(IsOpen<LicenceWindow>());
        QVERIFY(qobject_cast<LicenceWindow *>(modal));
        QCOMPARE(modal->parentWidget(), owner.get());
        QCOMPARE(modal->windowModality(), Qt::ApplicationModal);
        // The close box shuts the modal viewer at once.
        PressCloseBox(modal);
        QVERIFY(!IsOpen<LicenceWindow>());
    }

    // Always on top

    void everyWindowFollowsAlwaysOnTop_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("onTop");
        for (const char *kind : {"splash", "tip", "about", "eula"})
            for (int onTop : {0, 1})
                QTest::addRow("%s, on top %d", kind, onTop) << QString::fromLatin1(kind) << onTop;
    }
    void everyWindowFollowsAlwaysOnTop()
    {
        QFETCH(QString, kind);
        QFETCH(int, onTop);
        // Set before the window is built, since the flag is checked right after opening.
        SetSetting(&SettingValues::alwaysOnTop, onTop);
        SecondaryWindow *window = open(kind);
        QCOMPARE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop == 1);
    }

    void cleanupTestCase()
    {
        // Restores the earlier message handler and unregisters the fakes that this object owns.
        qInstallMessageHandler(PreviousHandler);
        SetSysInfoEnvironmentForTesting(nullptr);
        SetMessageBoxForTesting(nullptr);
    }
};

QTEST_MAIN(TestAuxWindows)
#include "tst_auxwindows.moc"

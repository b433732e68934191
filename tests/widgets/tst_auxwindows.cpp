#include "recordingplayer.h"
#include "testsupport.h"

#include "windowsupport.h"
#include "platform/screens.h"
#include "ui/shrinkingclose.h"
#include "ui/aboutbox.h"
#include "ui/licencewindow.h"
#include "ui/splashwindow.h"
#include "ui/tipwindow.h"
#include "platform/sysinfo.h"
#include "platform/soundeffects.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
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
    explicit ShrinkWatcher(QWidget *window, QWidget *control = nullptr)
        : m_window(window)
        , m_control(control)
    {
        window->installEventFilter(this);
    }
    bool shrunk = false;
    bool controlEnabledWhileShrinking = true;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) && m_window
            && !m_window->mask().isEmpty()) {
            shrunk = true;
            if (m_control)
                controlEnabledWhileShrinking = m_control->isEnabled();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_control;
};

class FakeSystem : public SysInfoEnvironment {
public:
    bool startWorks = true;
    QStringList started;
    RegistryReader *registry() override { return nullptr; }
    bool fileExists(const QString &) override { return false; }
    QString findExecutable(const QString &name) override { return QStringLiteral("/usr/bin/") + name; }
    bool startDetached(const QString &program, const QStringList &) override
    {
        if (startWorks)
            started.append(program);
        return startWorks;
    }
};

struct Message {
    QPointer<QWidget> parent;
    QString text;
    QString caption;
    bool viewerOpenMeanwhile = false;
};

// The close box, as the window system delivers it.
void PressCloseBox(QWidget *window)
{
    QCloseEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// The offscreen platform cannot shape or raise windows and says so at every
// step of a shrink; that is not what these tests look at.
QtMessageHandler PreviousHandler = nullptr;
void QuietPlatformHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    PreviousHandler(type, context, message);
}

void DeleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QRgb PixelAt(QWidget *window, QPoint at)
{
    return window->grab().toImage().pixel(at * window->devicePixelRatioF());
}

QPoint TwipsPoint(int x, int y)
{
    return QPoint(PixelsFromTwipsX(x), PixelsFromTwipsY(y));
}

QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsPoint(left, top), QSize(PixelsFromTwipsX(width), PixelsFromTwipsY(height)));
}

// A control's name and its place in the design, in twips.
using Placed = QPair<QString, QRect>;

} // namespace

class TestAuxWindows : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    QList<Message> m_messages;
    FakeSystem m_system;
    std::unique_ptr<QTemporaryDir> m_dataDir;

    QStringList sounds() const
    {
        QStringList names;
        for (const RecordingPlayer::Play &play : m_player.plays)
            names.append(QFileInfo(play.path).fileName());
        return names;
    }

    // A program folder of our own, with the data files the test gives.
    QString useDataFolder(const QString &relativePath = {}, const QByteArray &bytes = {})
    {
        m_dataDir = std::make_unique<QTemporaryDir>();
        SetProgramDirectoryForTesting(m_dataDir->path());
        if (relativePath.isEmpty())
            return {};
        const QString path = m_dataDir->filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    SecondaryWindow *open(const QString &kind)
    {
        SecondaryWindow *window = nullptr;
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

    static QStringList lines(const QString &path)
    {
        TipList tips;
        tips.load(path);
        return tips.lines();
    }

private slots:
    void initTestCase()
    {
        PreviousHandler = qInstallMessageHandler(QuietPlatformHandler);
        SetWavePlayer(&m_player);
        SetSysInfoEnvironmentForTesting(&m_system);
        const auto record = [this](QWidget *parent, const QString &text, const QString &caption) {
            m_messages.append({parent, text, caption, IsOpen<LicenceWindow>()});
        };
        SetMessageBoxForTesting(record);
    }

    void init()
    {
        StartFromFirstRun();
        SetSetting(&SettingValues::SoundOnOff, 1);
        SetSetting(&SettingValues::ShrinkWindow, 0);
        m_player.plays.clear();
        m_messages.clear();
        m_system = FakeSystem();
    }

    void cleanup()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<SecondaryWindow *>(window))
                CloseAtOnce(window);
        DeleteClosedWindows();
        QVERIFY(!IsOpen<SplashWindow>() && !IsOpen<TipWindow>() && !IsOpen<AboutBox>() && !IsOpen<LicenceWindow>());
    }

    // Loading

    // Every control where the design puts it, in twips within its parent; a
    // label sized to its text has no size of its own here (width -1).
    void everyWindowIsBuiltFromItsDesign_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QList<Placed>>("controls");
        QTest::newRow("splash") << "splash"
                                << "SplashWindow"
                                << "" << QSize(7650, 4830)
                                << QList<Placed>{{"suitImages(0)", {338, 1208, 810, 810}},
                                                 {"suitImages(1)", {1178, 1208, 810, 810}},
                                                 {"suitImages(2)", {338, 2048, 810, 810}},
                                                 {"suitImages(3)", {1178, 2048, 810, 810}},
                                                 {"productLabel", {2573, 1193, -1, -1}},
                                                 {"platformLabel", {}}, // moves left for a long name
                                                 {"copyrightLabel", {4665, 2048, 2775, 255}},
                                                 {"companyLabel", {4665, 2288, 2775, 255}},
                                                 {"warningLabel", {375, 3068, 6855, 435}},
                                                 {"closeButton", {3068, 3548, 1455, 375}},
                                                 {"startupBox", {240, 3833, 255, 255}},
                                                 {"startupLabel", {585, 3848, 2295, 255}},
                                                 {"closeTimer", {}}};
        QTest::newRow("tip") << "tip"
                             << "TipWindow"
                             << "Tip of The Day" << QSize(5415, 3330)
                             << QList<Placed>{{"picture", {120, 120, 3735, 2715}},
                                              {"titleLabel", {540, 180, 2655, 255}},
                                              {"tipText", {180, 840, 3255, 1635}},
                                              {"okButton", {4080, 120, 1215, 375}},
                                              {"nextTipButton", {4080, 600, 1215, 375}},
                                              {"startupBox", {120, 2940, 255, 315}},
                                              {"startupLabel", {360, 3000, 2055, 255}}};
        QTest::newRow("about") << "about"
                               << "AboutBox"
                               << "About Orvane Tallyboard" << QSize(6375, 3615)
                               << QList<Placed>{{"suitImages(0)", {255, 120, 810, 810}},
                                                {"suitImages(1)", {1095, 120, 810, 810}},
                                                {"suitImages(2)", {255, 960, 810, 810}},
                                                {"suitImages(3)", {1095, 960, 810, 810}},
                                                {"versionLabel", {2055, 120, 4095, 345}},
                                                {"descriptionLabel", {2040, 600, 4095, 450}},
                                                {"etchedRule(0)", {}},
                                                {"etchedRule(1)", {}},
                                                {"disclaimerLabel", {150, 2625, 3870, 825}},
                                                {"okButton", {4815, 2625, 1467, 345}},
                                                {"systemInfoButton", {4815, 3075, 1452, 345}}};
        QTest::newRow("eula") << "eula"
                              << "LicenceWindow"
                              << "End User License Agreement" << QSize(7365, 4785)
                              << QList<Placed>{{"licenceText", {180, 180, 6990, 3930}},
                                               {"closeButton", {2482, 4200, 2400, 510}}};
    }
    void everyWindowIsBuiltFromItsDesign()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QSize, client);
        QFETCH(QList<Placed>, controls);
        SecondaryWindow *window = open(kind);
        QCOMPARE(window->objectName(), name);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->size(), QSize(PixelsFromTwipsX(client.width()), PixelsFromTwipsY(client.height())));
        for (const Placed &control : controls) {
            QObject *child = window->findChild<QObject *>(control.first);
            QVERIFY2(child, qPrintable(control.first));
            auto *widget = qobject_cast<QWidget *>(child);
            if (!widget)
                continue;
            if (widget->focusPolicy() != Qt::NoFocus)
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(control.first));
            const QRect design = control.second;
            if (design.isNull())
                continue; // drawn, not placed: the pixels are checked elsewhere
            QVERIFY2(widget->isVisible(), qPrintable(control.first));
            if (design.width() < 0)
                QCOMPARE(widget->pos(), TwipsPoint(design.x(), design.y()));
            else
                QCOMPARE(widget->geometry(), TwipsRect(design.x(), design.y(), design.width(), design.height()));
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
        QCOMPARE(splash->size(), QSize(PixelsFromTwipsX(7650), PixelsFromTwipsY(4830)));
        QCOMPARE(splash->geometry().center(), splash->screen()->geometry().center());
        QVERIFY(splash->closeTimer->isActive());
        QCOMPARE(splash->closeTimer->interval(), 6500);

        QCOMPARE(splash->productLabel->text(), QStringLiteral("Orvane Tallyboard v2.02.01"));
        const QLabel *platform = splash->platformLabel;
#ifdef Q_OS_WIN
        QCOMPARE(platform->text(), QStringLiteral("Win NT 9x 2k Me XP"));
        QCOMPARE(platform->pos(), TwipsPoint(4665, 1748));
#else
        // The system names itself and its kernel, whole and inside the window:
        // a long name moves left, as far as the product name starts.
        QVERIFY2(platform->text().startsWith(QSysInfo::prettyProductName()), qPrintable(platform->text()));
        QVERIFY2(platform->text().endsWith(QSysInfo::kernelVersion()), qPrintable(platform->text()));
        QCOMPARE(platform->y(), TwipsPoint(4665, 1748).y());
        QVERIFY(platform->x() <= TwipsPoint(4665, 1748).x());
        QVERIFY(platform->x() >= splash->productLabel->x());
        QVERIFY(splash->rect().contains(platform->geometry()));
        QVERIFY(platform->fontMetrics().horizontalAdvance(platform->text()) <= platform->contentsRect().width());
#endif
        QCOMPARE(splash->companyLabel->text(), QStringLiteral("Orvane Software"));
        QCOMPARE(splash->warningLabel->text(),
                 QStringLiteral("Disclaimer: Please read the End User License Agreement for details."));
        QCOMPARE(splash->startupLabel->text(), QStringLiteral("Show Splash Screen at Startup"));
        QCOMPARE(splash->closeButton->text(), QStringLiteral("&Close"));
        QCOMPARE(splash->startupBox->text(), QString());
        QCOMPARE(splash->productLabel->pos(), TwipsPoint(2573, 1193));
        QCOMPARE(splash->productLabel->font().pointSizeF(), 18.0);
        QCOMPARE(splash->closeButton->geometry(), TwipsRect(3068, 3548, 1455, 375));
        for (QLabel *image : splash->suitImages) {
            QVERIFY(!image->pixmap().isNull());
            QCOMPARE(image->size(), QSize(PixelsFromTwipsX(810), PixelsFromTwipsY(810)));
        }

        QCOMPARE(QColor(PixelAt(splash, QPoint(0, 2))), QColor(0, 128, 0));
        QCOMPARE(QColor(PixelAt(splash, QPoint(splash->width() - 1, 2))), QColor(0, 255, 0));
        QCOMPARE(splash->startupBox->palette().color(QPalette::Window), QColor(0, 128, 0));
    }

    void aboutShowsTheProgramAndAnEtchedRule()
    {
        auto *about = static_cast<AboutBox *>(open(QStringLiteral("about")));
        QVERIFY(IsOpen<AboutBox>());
        QVERIFY(sounds().isEmpty());
        QCOMPARE(about->versionLabel->text(), QStringLiteral("Orvane Tallyboard v2.02.01"));
        QVERIFY(about->versionLabel->font().bold());
        QCOMPARE(about->descriptionLabel->text(), QStringLiteral("Orvane Hearts, Spades, and Bridge Tallyboard"));
        QCOMPARE(about->disclaimerLabel->text(),
                 QStringLiteral("Disclaimer: Please read the End User License Agreement for details."));
        QCOMPARE(about->okButton->text(), QStringLiteral("OK"));
        QCOMPARE(about->systemInfoButton->text(), QStringLiteral("&System Info..."));
        QVERIFY(about->okButton->isDefault());
        QCOMPARE(about->size(), QSize(PixelsFromTwipsX(6375), PixelsFromTwipsY(3615)));

        // Grey above white, across the window below the pictures: the grey line
        // one pixel on its row, the white pen two pixels wide ending on its own
        // row, so that on a dense screen white shows on two rows.
        const QImage image = about->grab().toImage();
        const int grey = PixelsFromTwipsY(2430);
        const int white = PixelsFromTwipsY(2445);
        for (const int x : {PixelsFromTwipsX(200), PixelsFromTwipsX(6200)}) {
            QCOMPARE(QColor(image.pixel(x, grey - 1)).red(), 0); // the gradient above
            QCOMPARE(QColor(image.pixel(x, grey)), QColor(0x80, 0x80, 0x80));
            for (int y = std::max(grey + 1, white - 1); y <= white; ++y)
                QCOMPARE(QColor(image.pixel(x, y)), QColor(Qt::white));
            QCOMPARE(qRed(image.pixel(x, white + 1)), 0); // the gradient again
        }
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
        for (int x = 1; x <= right; ++x) {
            const QColor here(image.pixel(x, 2));
            QVERIFY2(here.red() == 0 && here.blue() == 0 && here.green() >= QColor(image.pixel(x - 1, 2)).green(),
                     qPrintable(QString::number(x)));
        }
    }

    void tipShowsOneLineOfTheTipsFile()
    {
        auto *tip = static_cast<TipWindow *>(open(QStringLiteral("tip")));
        const QStringList all = lines(TipsFilePath());
        QVERIFY(all.size() > 3);
        QVERIFY(IsOpen<TipWindow>());
        QVERIFY(sounds().isEmpty());
        QCOMPARE(tip->tips().lines(), all);
        QVERIFY(tip->tips().number() >= 1 && tip->tips().number() <= all.size());
        QCOMPARE(tip->tipText->text(), all.at(tip->tips().number() - 1));
        QCOMPARE(tip->titleLabel->text(), QStringLiteral("Tip of The Day"));
        QCOMPARE(tip->startupLabel->text(), QStringLiteral("Show Tips at Startup"));
        QCOMPARE(tip->okButton->text(), QStringLiteral("&OK"));
        QCOMPARE(tip->nextTipButton->text(), QStringLiteral("&Next Tip"));
        QVERIFY(tip->okButton->isDefault());
        QVERIFY(!tip->picture->pixmap().isNull());
        QCOMPARE(tip->picture->geometry(), TwipsRect(120, 120, 3735, 2715));
    }

    void nextTipStepsThroughTheFileAndWraps()
    {
        useDataFolder(QStringLiteral("tips/EnglTip.txt"), "first\r\n\r\nthird\r\n");
        auto *tip = static_cast<TipWindow *>(open(QStringLiteral("tip")));
        QCOMPARE(tip->tips().lines(), (QStringList{"first", "", "third"}));
        const QStringList expected{"first", "", "third"};
        for (int step = 1; step <= 3; ++step) {
            const int before = tip->tips().number();
            QTest::mouseClick(tip->nextTipButton, Qt::LeftButton);
            const int after = before % 3 + 1;
            QCOMPARE(tip->tips().number(), after);
            QCOMPARE(tip->tipText->text(), expected.at(after - 1)); // the empty line shows as an empty tip
        }
        QCOMPARE(sounds(), (QStringList{"button.wav", "button.wav", "button.wav"}));
    }

    void withoutTipsTheTipAreaSaysSo_data()
    {
        QTest::addColumn<bool>("emptyFile");
        QTest::addColumn<QString>("shown");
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
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The data file .*/tips/EnglTip.txt is missing"));
        }
        auto *tip = static_cast<TipWindow *>(open(QStringLiteral("tip")));
        QVERIFY(IsOpen<TipWindow>());
        QCOMPARE(tip->tipText->text(), shown);
        QTest::mouseClick(tip->nextTipButton, Qt::LeftButton);
        QCOMPARE(tip->tipText->text(), shown);
        QCOMPARE(sounds(), QStringList{"button.wav"});
    }

    void garbageTipsFilesStillOpen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray binary;
        for (int i = 0; i < 65536; ++i)
            binary.append(char(i * 7919 % 256));
        QTest::newRow("binary") << binary;
        QTest::newRow("one enormous line") << QByteArray(3 * MaxTipsFileBytes, 'x');
        QTest::newRow("markup") << QByteArray("<b>not bold</b> & <a href='x'>no link</a>");
    }
    void garbageTipsFilesStillOpen()
    {
        QFETCH(QByteArray, bytes);
        useDataFolder(QStringLiteral("tips/EnglTip.txt"), bytes);
        auto *tip = static_cast<TipWindow *>(open(QStringLiteral("tip")));
        QVERIFY(IsOpen<TipWindow>());
        QVERIFY(tip->tips().hasCurrent());
        QVERIFY(tip->tipText->text().size() <= MaxShownTipChars);
        QCOMPARE(tip->tipText->textFormat(), Qt::PlainText);
    }

    void licenceTextShowsWhole()
    {
        auto *viewer = static_cast<LicenceWindow *>(open(QStringLiteral("eula")));
        QFile file(LicenceFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("\r\n"));
        QVERIFY(m_messages.isEmpty());
        QVERIFY(IsOpen<LicenceWindow>());
        QCOMPARE(viewer->licenceText->toPlainText(),
                 QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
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
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The data file .*/EULA/EnglEULA.txt is missing"));
        auto *viewer = static_cast<LicenceWindow *>(open(QStringLiteral("eula")));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text, QStringLiteral("The EnglEULA.txt file has been deleted or moved."));
        QCOMPARE(m_messages[0].caption, QStringLiteral("File Missing"));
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
        while (big.size() < 5 * 1024 * 1024)
            big.append("A long licence, line after line, clause after clause.\r\n");
        QTest::newRow("binary") << binary << QString();
        QTest::newRow("western code page") << QByteArray("Licen\xe7"
                                                         "e \x93"
                                                         "text\x94")
                                           << "Licençe “text”";
        QTest::newRow("five megabytes") << big << "A long licence";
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
        QVERIFY(text.size() <= MaxLicenceFileBytes + MaxLicenceFileBytes / MaxShownLineChars + 1);
        QVERIFY2(text.startsWith(start), qPrintable(text.left(20)));
    }

    // Check boxes

    void checkBoxesSoundOnlyAfterLoading_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("stored");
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
        const int32_t &setting = Settings().*field;
        SetSetting(field, stored);
        SecondaryWindow *window = open(kind);
        QCheckBox *box =
            splash ? static_cast<SplashWindow *>(window)->startupBox : static_cast<TipWindow *>(window)->startupBox;
        QCOMPARE(box->isChecked(), stored == 1);
        QCOMPARE(setting, stored);
        QVERIFY(!sounds().contains(QStringLiteral("check.wav")));

        m_player.plays.clear();
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(setting, 1 - stored);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(setting, stored);
        QCOMPARE(sounds(), (QStringList{"check.wav", "check.wav"}));
    }

    // Closing

    void splashClosesEveryWay_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("timer") << "timer" << QStringList{};
        QTest::newRow("Close button") << "button" << QStringList{"button.wav"};
        QTest::newRow("Space on the Close button") << "space" << QStringList{"button.wav"};
        QTest::newRow("click on the background") << "background" << QStringList{};
        QTest::newRow("key typed") << "key" << QStringList{};
        QTest::newRow("Esc") << "escape" << QStringList{};
        QTest::newRow("close box") << "closebox" << QStringList{};
    }
    void splashClosesEveryWay()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, sounds);
        SetSetting(&SettingValues::ShrinkWindow, 1);
        QPointer<SplashWindow> splash = ShowSplash(false);
        m_player.plays.clear();
        ShrinkWatcher watcher(splash, splash->closeButton);
        if (how == QLatin1String("timer")) {
            splash->closeTimer->start(0); // rather than waiting the 6.5 seconds
            QVERIFY(QTest::qWaitFor([] { return !IsOpen<SplashWindow>(); }));
        } else if (how == QLatin1String("button")) {
            QTest::mouseClick(splash->closeButton, Qt::LeftButton);
        } else if (how == QLatin1String("space")) {
            QTest::keyClick(splash->closeButton, Qt::Key_Space);
        } else if (how == QLatin1String("background")) {
            QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(4, 4));
        } else if (how == QLatin1String("key")) {
            QTest::keyClick(splash->closeButton, Qt::Key_X); // not the button's: it reaches the window
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(splash->closeButton, Qt::Key_Escape);
        } else {
            PressCloseBox(splash);
        }
        QTRY_VERIFY(!splash);
        QVERIFY(watcher.shrunk);
        QCOMPARE(watcher.controlEnabledWhileShrinking, how != QLatin1String("timer"));
        QVERIFY(!IsOpen<SplashWindow>());
        QCOMPARE(this->sounds(), sounds);
        DeleteClosedWindows();
        QVERIFY(!splash);
    }

    void splashIgnoresClicksOnItsLabelsAndPictures()
    {
        SplashWindow *splash = ShowSplash(false);
        for (QWidget *control : {static_cast<QWidget *>(splash->warningLabel), static_cast<QWidget *>(splash->suitImages[2]),
                                 static_cast<QWidget *>(splash->startupLabel)})
            QTest::mouseClick(control, Qt::LeftButton);
        QVERIFY(IsOpen<SplashWindow>());
        QVERIFY(splash->isVisible());
    }

    void splashFromTheMenuStaysOpen()
    {
        SplashWindow *atStart = ShowSplash(false);
        QVERIFY(atStart->closeTimer->isActive());
        SplashWindow *fromMenu = ShowSplash(true);
        QCOMPARE(fromMenu, atStart); // shown again, not loaded twice
        QVERIFY(!fromMenu->closeTimer->isActive());
        QCOMPARE(sounds(), QStringList{"splash.wav"});

        QTest::mouseClick(fromMenu->closeButton, Qt::LeftButton);
        DeleteClosedWindows();
        SplashWindow *again = ShowSplash(true);
        QVERIFY(IsOpen<SplashWindow>());
        QVERIFY(!again->closeTimer->isActive());
        QVERIFY(again->closeButton->isEnabled());
    }

    void tipClosesEveryWay_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("OK") << "ok" << QStringList{"button.wav"};
        QTest::newRow("Esc") << "escape" << QStringList{"button.wav"};
        QTest::newRow("Enter") << "enter" << QStringList{"button.wav"};
        QTest::newRow("close box") << "closebox" << QStringList{};
    }
    void tipClosesEveryWay()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, sounds);
        SetSetting(&SettingValues::ShrinkWindow, 1);
        QPointer<TipWindow> tip = static_cast<TipWindow *>(open(QStringLiteral("tip")));
        ShrinkWatcher watcher(tip);
        if (how == QLatin1String("ok"))
            QTest::mouseClick(tip->okButton, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(tip->nextTipButton, Qt::Key_Escape);
        else if (how == QLatin1String("enter"))
            QTest::keyClick(tip->startupBox, Qt::Key_Return);
        else
            PressCloseBox(tip);
        QTRY_VERIFY(!tip);
        QVERIFY(watcher.shrunk);
        QVERIFY(!IsOpen<TipWindow>());
        QCOMPARE(this->sounds(), sounds);
        DeleteClosedWindows();
        QVERIFY(!tip);
    }

    void tipOpensOnceAndComesForward()
    {
        auto owner = std::make_unique<QWidget>();
        ShowTip(owner.get());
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

    void aboutClosesEveryWay_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("OK") << "ok" << QStringList{"button.wav"};
        QTest::newRow("Esc") << "escape" << QStringList{"button.wav"};
        QTest::newRow("close box") << "closebox" << QStringList{};
    }
    void aboutClosesEveryWay()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, sounds);
        SetSetting(&SettingValues::ShrinkWindow, 1);
        QPointer<AboutBox> about = static_cast<AboutBox *>(open(QStringLiteral("about")));
        ShrinkWatcher watcher(about);
        QVERIFY(IsOpen<AboutBox>());
        if (how == QLatin1String("ok"))
            QTest::mouseClick(about->okButton, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(about->systemInfoButton, Qt::Key_Escape);
        else
            PressCloseBox(about);
        QTRY_VERIFY(!about);
        QVERIFY(watcher.shrunk);
        QVERIFY(!IsOpen<AboutBox>());
        QCOMPARE(this->sounds(), sounds);
        QVERIFY(m_system.started.isEmpty());
        DeleteClosedWindows();
        QVERIFY(!about);
    }

    void aboutIsModalOverItsOwner()
    {
        auto owner = std::make_unique<QWidget>();
        owner->show();
        bool wasOpen = false;
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            wasOpen = IsOpen<AboutBox>() && qobject_cast<AboutBox *>(modal) && modal->parentWidget() == owner.get();
            if (modal)
                modal->close();
        });
        ShowAbout(owner.get());
        QVERIFY(wasOpen);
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
        m_system.startWorks = startWorks;
        auto *about = static_cast<AboutBox *>(open(QStringLiteral("about")));
        QTest::mouseClick(about->systemInfoButton, Qt::LeftButton);
        QCOMPARE(sounds(), QStringList{"button.wav"});
        QCOMPARE(m_system.started.size(), startWorks ? 1 : 0);
        QCOMPARE(m_messages.size(), startWorks ? 0 : 1);
        if (!startWorks) {
            QCOMPARE(m_messages[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
            QCOMPARE(m_messages[0].caption, QStringLiteral("Orvane Tallyboard"));
            QCOMPARE(m_messages[0].parent, about);
        }
        QVERIFY(about->isVisible());
        QVERIFY(IsOpen<AboutBox>());
    }

    void licenceViewerShrinksOnlyForItsButton_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("shrinks");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("Close button") << "button" << true << QStringList{"button.wav"};
        QTest::newRow("close box") << "closebox" << false << QStringList{};
        QTest::newRow("Esc") << "escape" << false << QStringList{};
    }
    void licenceViewerShrinksOnlyForItsButton()
    {
        QFETCH(QString, how);
        QFETCH(bool, shrinks);
        QFETCH(QStringList, sounds);
        SetSetting(&SettingValues::ShrinkWindow, 1);
        QPointer<LicenceWindow> viewer = static_cast<LicenceWindow *>(open(QStringLiteral("eula")));
        ShrinkWatcher watcher(viewer);
        if (how == QLatin1String("button"))
            QTest::mouseClick(viewer->closeButton, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(viewer->licenceText, Qt::Key_Escape);
        else
            PressCloseBox(viewer);
        QTRY_VERIFY(!viewer);
        QCOMPARE(watcher.shrunk, shrinks);
        QVERIFY(!IsOpen<LicenceWindow>());
        QCOMPARE(this->sounds(), sounds);
        DeleteClosedWindows();
        QVERIFY(!viewer);
    }

    void licenceViewerIsModalOverItsOwner()
    {
        auto owner = std::make_unique<QWidget>();
        owner->show();
        bool wasOpen = false;
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            wasOpen = IsOpen<LicenceWindow>() && qobject_cast<LicenceWindow *>(modal) && modal->parentWidget() == owner.get();
            if (modal)
                PressCloseBox(modal);
        });
        ShowEula(owner.get());
        QVERIFY(wasOpen);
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
        SetSetting(&SettingValues::alwaysOnTop, onTop);
        SecondaryWindow *window = open(kind);
        QCOMPARE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop == 1);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(PreviousHandler);
        SetSysInfoEnvironmentForTesting(nullptr);
        SetMessageBoxForTesting(nullptr);
    }
};

QTEST_MAIN(TestAuxWindows)
#include "tst_auxwindows.moc"

/*
 * The About box. It lays out four suit pictures, version and description labels, two line
 * controls, a disclaimer and two buttons at fixed twip places, then localises them and fills them
 * in through Load. OK and Escape both end in cmdOKClick, which sounds the button effect and closes
 * the box. System Info runs LaunchSysInfo against either the desktop environment or the one set
 * for tests, and shows a message if the launch fails. AboutBoxOpen is set at the end of Load and
 * cleared in Unloaded, and ShowAbout runs the box modally beside its owner.
 */
#include "dialogs/frmabout.h"

#include "app/localise.h"
#include "app/programstate.h"
#include "app/screen.h"
#include "app/stringtable.h"
#include "appearance/background.h"
#include "appearance/topmost.h"
#include "cards/picturesets.h"
#include "dialogs/sysinfo.h"
#include "settings/settingstable.h"
#include "sound/soundeffects.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

const QString ProgramDescription = QStringLiteral("Orvane Hearts, Spades, and Bridge Tallyboard");
const QString ProgramTitle = QStringLiteral("Orvane Tallyboard");

namespace {

const char *const SuitNames[4] = {"heart", "club", "spade", "diamond"};
const QString SuitTitles[4] = {QStringLiteral("Heart"), QStringLiteral("Club"), QStringLiteral("Spade"),
                               QStringLiteral("Diamond")};

// Answers LaunchSysInfo's questions from the running system; its registry reader is created with
// each instance and freed with it.
class DesktopSysInfo : public SysInfoEnvironment {
public:
    RegistryReader *registry() override { return m_registry.get(); }
    bool fileExists(const QString &path) override { return QFileInfo(path).isFile(); }
    QString findExecutable(const QString &name) override { return QStandardPaths::findExecutable(name); }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }

private:
    std::unique_ptr<RegistryReader> m_registry = CreateSystemRegistryReader();
};

// The static starts null, so the desktop environment is used until a test sets one.
SysInfoEnvironment *&TestEnvironment()
{
    static SysInfoEnvironment *environment = nullptr;
    return environment;
}

QLabel *NewLabel(QWidget *parent, const QString &name, const char *tag)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Labels show plain wrapped text, so no label text is read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setProperty("tag", QString::fromLatin1(tag));
    return label;
}

// A line control: a strip of one colour between two points of one row, its
// pen width centred on the row.
QFrame *NewLine(QWidget *parent, const QString &name, const QColor &color, int x1, int x2, int y, int penWidth)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    const int left = PixelsFromTwipsX(x1);
    // The strip is centred on the row in pixels; for example, a row at pixel 163 with pen width 2
    // covers rows 162 and 163, while pen width 1 gives 1 / 2 = 0 and covers row 163 alone.
    line->setGeometry(left, PixelsFromTwipsY(y) - penWidth / 2, PixelsFromTwipsX(x2) - left, penWidth);
    return line;
}

} // namespace

FrmAbout::FrmAbout(QWidget *owner)
    : Form(owner, FixedDialogFlags)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setProperty("tag", QStringLiteral("102"));
    setClientSizeTwips(6375, 3615);
    // The design's sizes were made for a small sans-serif face of 8.25 points.
    setFont(DesignFont(8.25));

    // The four pictures form a two-by-two grid of 810-twip squares.
    const int imageLeft[4] = {255, 1095, 255, 1095};
    const int imageTop[4] = {120, 120, 960, 960};
    for (int i = 0; i < 4; ++i) {
        Image1[i] = new QLabel(this);
        Image1[i]->setObjectName(QStringLiteral("Image1(%1)").arg(i));
        Image1[i]->setScaledContents(true);
        Image1[i]->setPixmap(BuiltInPicture(QStringLiteral(":/suits/") + QLatin1String(SuitNames[i])));
        Image1[i]->setAccessibleName(SuitTitles[i]);
        placeTwips(Image1[i], imageLeft[i], imageTop[i], 810, 810);
    }
    lblVersion = NewLabel(this, QStringLiteral("lblVersion"), "1048");
    lblVersion->setFont(DesignFont(12, true));
    placeTwips(lblVersion, 2055, 120, 4095, 345);
    lblDescription = NewLabel(this, QStringLiteral("lblDescription"), "1046");
    lblDescription->setFont(DesignFont(9.75));
    placeTwips(lblDescription, 2040, 600, 4095, 450);
    // The grey line is made last, so it lies over the white one's upper row.
    Line1[0] = NewLine(this, QStringLiteral("Line1(0)"), Qt::white, 135, 6255, 2445, 2);
    Line1[1] = NewLine(this, QStringLiteral("Line1(1)"), QColor(0x80, 0x80, 0x80), 120, 6255, 2430, 1);
    lblDisclaimer = NewLabel(this, QStringLiteral("lblDisclaimer"), "104");
    placeTwips(lblDisclaimer, 150, 2625, 3870, 825);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setProperty("tag", QStringLiteral("1043"));
    // As the default button, OK is the one that Enter presses.
    cmdOK->setDefault(true);
    placeTwips(cmdOK, 4815, 2625, 1467, 345);
    connect(cmdOK, &QPushButton::clicked, this, &FrmAbout::cmdOKClick);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setProperty("tag", QStringLiteral("1044"));
    placeTwips(cmdSysInfo, 4815, 3075, 1452, 345);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FrmAbout::cmdSysInfoClick);

    Load();
}

void FrmAbout::Load()
{
    SetTopMost(this, Settings().FrmMainOntop == 1);
    LocaliseForm(this);
    setAccessibleName(windowTitle());
    cmdOK->setAccessibleName(QStringLiteral("OK"));
    cmdSysInfo->setAccessibleName(QStringLiteral("System Info"));
    lblVersion->setText(SettingsAppName);
    lblDescription->setText(ProgramDescription);
    PaintHGradient(this, 32768, 65280);
    // The open flag is raised only after the box is fully loaded.
    AboutBoxOpen = true;
}

void FrmAbout::cmdOKClick()
{
    PlaySoundEffect(SoundButton);
    close();
}

void FrmAbout::cmdSysInfoClick()
{
    PlaySoundEffect(SoundButton);
    StartSysInfo();
}

void FrmAbout::StartSysInfo()
{
    // The desktop environment is built on every click, even when a test environment replaces it.
    DesktopSysInfo desktop;
    SysInfoEnvironment *environment = TestEnvironment();
    if (!LaunchSysInfo(environment ? *environment : desktop))
        ShowOkMessage(this, ResString(103), ProgramTitle);
}

void FrmAbout::reject()
{
    // Escape goes through OK's click, so it sounds and closes just as OK does.
    cmdOK->click();
}

void FrmAbout::Unloaded()
{
    AboutBoxOpen = false;
}

void ShowAbout(QWidget *owner)
{
    auto *about = new FrmAbout(owner);
    about->placeBeside(owner);
    // The box runs modally, and this call returns once it has closed.
    about->exec();
}

void SetSysInfoEnvironmentForTesting(SysInfoEnvironment *environment)
{
    // Passing null returns the box to the desktop environment.
    TestEnvironment() = environment;
}

#include "ui/aboutbox.h"

#include "model/settingstable.h"
#include "model/stringtable.h"
#include "platform/screens.h"
#include "platform/soundeffects.h"
#include "platform/sysinfo.h"
#include "platform/topmost.h"
#include "ui/background.h"
#include "ui/localise.h"
#include "ui/picturesets.h"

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

SysInfoEnvironment *&TestEnvironment()
{
    static SysInfoEnvironment *environment = nullptr;
    return environment;
}

QLabel *NewLabel(QWidget *parent, const QString &name, const char *tag)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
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
    line->setGeometry(left, PixelsFromTwipsY(y) - penWidth / 2, PixelsFromTwipsX(x2) - left, penWidth);
    return line;
}

} // namespace

AboutBox::AboutBox(QWidget *owner)
    : SecondaryWindow(owner, FixedDialogFlags)
{
    setObjectName(QStringLiteral("AboutBox"));
    setProperty("tag", QStringLiteral("102"));
    setClientSizeTwips(6375, 3615);
    // The design's sizes were made for a small sans-serif face of 8.25 points.
    setFont(DesignFont(8.25));

    const int imageLeft[4] = {255, 1095, 255, 1095};
    const int imageTop[4] = {120, 120, 960, 960};
    for (int i = 0; i < 4; ++i) {
        suitImages[i] = new QLabel(this);
        suitImages[i]->setObjectName(QStringLiteral("suitImages(%1)").arg(i));
        suitImages[i]->setScaledContents(true);
        suitImages[i]->setPixmap(BuiltInPicture(QStringLiteral(":/suits/") + QLatin1String(SuitNames[i])));
        suitImages[i]->setAccessibleName(SuitTitles[i]);
        placeTwips(suitImages[i], imageLeft[i], imageTop[i], 810, 810);
    }
    versionLabel = NewLabel(this, QStringLiteral("versionLabel"), "1048");
    versionLabel->setFont(DesignFont(12, true));
    placeTwips(versionLabel, 2055, 120, 4095, 345);
    descriptionLabel = NewLabel(this, QStringLiteral("descriptionLabel"), "1046");
    descriptionLabel->setFont(DesignFont(9.75));
    placeTwips(descriptionLabel, 2040, 600, 4095, 450);
    // The grey line is made last, so it lies over the white one's upper row.
    etchedRule[0] = NewLine(this, QStringLiteral("etchedRule(0)"), Qt::white, 135, 6255, 2445, 2);
    etchedRule[1] = NewLine(this, QStringLiteral("etchedRule(1)"), QColor(0x80, 0x80, 0x80), 120, 6255, 2430, 1);
    disclaimerLabel = NewLabel(this, QStringLiteral("disclaimerLabel"), "104");
    placeTwips(disclaimerLabel, 150, 2625, 3870, 825);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setProperty("tag", QStringLiteral("1043"));
    okButton->setDefault(true);
    placeTwips(okButton, 4815, 2625, 1467, 345);
    connect(okButton, &QPushButton::clicked, this, &AboutBox::okClicked);
    systemInfoButton = new QPushButton(QStringLiteral("&System Info..."), this);
    systemInfoButton->setObjectName(QStringLiteral("systemInfoButton"));
    systemInfoButton->setProperty("tag", QStringLiteral("1044"));
    placeTwips(systemInfoButton, 4815, 3075, 1452, 345);
    connect(systemInfoButton, &QPushButton::clicked, this, &AboutBox::systemInfoClicked);

    Load();
}

void AboutBox::Load()
{
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    setAccessibleName(windowTitle());
    okButton->setAccessibleName(QStringLiteral("OK"));
    systemInfoButton->setAccessibleName(QStringLiteral("System Info"));
    versionLabel->setText(SettingsAppName);
    descriptionLabel->setText(ProgramDescription);
    PaintHGradient(this, 32768, 65280);
    setOpen(true);
}

void AboutBox::okClicked()
{
    PlaySoundEffect(SoundButton);
    close();
}

void AboutBox::systemInfoClicked()
{
    PlaySoundEffect(SoundButton);
    StartSysInfo();
}

void AboutBox::StartSysInfo()
{
    DesktopSysInfo desktop;
    SysInfoEnvironment *environment = TestEnvironment();
    if (!LaunchSysInfo(environment ? *environment : desktop))
        ShowOkMessage(this, ResString(103), ProgramTitle);
}

void AboutBox::reject()
{
    okButton->click();
}

void AboutBox::Unloaded()
{
    setOpen(false);
}

void ShowAbout(QWidget *owner)
{
    auto *about = new AboutBox(owner);
    about->placeBeside(owner);
    about->exec();
}

void SetSysInfoEnvironmentForTesting(SysInfoEnvironment *environment)
{
    TestEnvironment() = environment;
}

#include "ui/dialogs/aboutbox.h"

#include "model/settings/settingstable.h"
#include "model/text/stringtable.h"
#include "platform/sound/soundeffects.h"
#include "platform/desktop/sysinfo.h"
#include "platform/desktop/topmost.h"
#include "ui/pictures/background.h"
#include "ui/common/localise.h"
#include "ui/pictures/picturesets.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

const QString ProgramDescription = QStringLiteral("Orvane Hearts, Spades, and Bridge Tallyboard");
const QString ProgramTitle = QStringLiteral("Orvane Tallyboard");

namespace {

const char *const SuitNames[4] = {"heart", "club", "spade", "diamond"};
const QString SuitTitles[4] = {QStringLiteral("Heart"), QStringLiteral("Club"), QStringLiteral("Spade"),
                               QStringLiteral("Diamond")};
constexpr QSize SuitPictureSize(54, 54);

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

QLabel *NewLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// A line of one colour across the window, as thick as its pen.
QFrame *NewLine(QWidget *parent, const QString &name, const QColor &color, int penWidth)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    line->setFixedHeight(penWidth);
    return line;
}

} // namespace

AboutBox::AboutBox(QWidget *owner)
    : SecondaryWindow(owner, FixedDialogFlags)
{
    setObjectName(QStringLiteral("AboutBox"));
    SetTextId(this, TextId::AboutTitle);
    // A small sans-serif face of 8.25 points, as the program's other small windows have.
    setFont(DesignFont(8.25));

    // The four suits in a square, the program's name and description beside them.
    auto *suits = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        suitImages[i] = new QLabel(this);
        suitImages[i]->setObjectName(QStringLiteral("suitImages(%1)").arg(i));
        suitImages[i]->setScaledContents(true);
        suitImages[i]->setPixmap(BuiltInPicture(QStringLiteral(":/suits/") + QLatin1String(SuitNames[i])));
        suitImages[i]->setAccessibleName(SuitTitles[i]);
        suitImages[i]->setFixedSize(SuitPictureSize);
        suits->addWidget(suitImages[i], i / 2, i % 2);
    }
    versionLabel = NewLabel(this, QStringLiteral("versionLabel"));
    versionLabel->setFont(DesignFont(12, true));
    descriptionLabel = NewLabel(this, QStringLiteral("descriptionLabel"));
    descriptionLabel->setFont(DesignFont(9.75));
    auto *names = new QVBoxLayout;
    names->addWidget(versionLabel);
    names->addWidget(descriptionLabel);
    names->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(suits);
    top->addSpacing(suits->spacing() * 4);
    top->addLayout(names, 1);

    // The etched rule: a grey row over a white one.
    etchedRule[0] = NewLine(this, QStringLiteral("etchedRule(0)"), Qt::white, 1);
    etchedRule[1] = NewLine(this, QStringLiteral("etchedRule(1)"), QColor(0x80, 0x80, 0x80), 1);
    auto *rule = new QVBoxLayout;
    rule->setSpacing(0);
    rule->addWidget(etchedRule[1]);
    rule->addWidget(etchedRule[0]);

    disclaimerLabel = NewLabel(this, QStringLiteral("disclaimerLabel"));
    SetTextId(disclaimerLabel, TextId::Disclaimer);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &AboutBox::okClicked);
    systemInfoButton = new QPushButton(QStringLiteral("&System Info..."), this);
    systemInfoButton->setObjectName(QStringLiteral("systemInfoButton"));
    connect(systemInfoButton, &QPushButton::clicked, this, &AboutBox::systemInfoClicked);
    // The buttons stand one above the other, as wide as the wider one.
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(systemInfoButton);
    buttons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(disclaimerLabel, 1);
    bottom->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(rule);
    layout->addLayout(bottom);

    fillControls();
}

void AboutBox::fillControls()
{
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    setAccessibleName(windowTitle());
    okButton->setAccessibleName(QStringLiteral("OK"));
    systemInfoButton->setAccessibleName(QStringLiteral("System Info"));
    versionLabel->setText(SettingsAppName);
    descriptionLabel->setText(ProgramDescription);
    // The names and the disclaimer wrap at a width of their own, not at a word
    // or two: the window is as wide as the description on one line.
    descriptionLabel->setMinimumWidth(descriptionLabel->fontMetrics().horizontalAdvance(ProgramDescription));
    fixSizeToLayout();
    PaintHGradient(this, 32768, 65280);
    setOpen(true);
}

void AboutBox::okClicked()
{
    PlaySoundEffect(SoundEffect::Button);
    close();
}

void AboutBox::systemInfoClicked()
{
    PlaySoundEffect(SoundEffect::Button);
    StartSysInfo();
}

void AboutBox::StartSysInfo()
{
    DesktopSysInfo desktop;
    SysInfoEnvironment *environment = TestEnvironment();
    if (!LaunchSysInfo(environment ? *environment : desktop))
        ShowOkMessage(this, ResString(TextId::SystemInfoUnavailable), ProgramTitle);
}

void AboutBox::reject()
{
    okButton->click();
}

void AboutBox::closeFinished()
{
    setOpen(false);
}

void ShowAbout(QWidget *owner)
{
    auto *about = new AboutBox(owner);
    about->placeBeside(owner);
    // Modal to the whole program, as the strip's clicks must wait; the caller does not.
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}

void SetSysInfoEnvironmentForTesting(SysInfoEnvironment *environment)
{
    TestEnvironment() = environment;
}

#include "dialogs/frmtip.h"

#include "app/localise.h"
#include "app/stringtable.h"
#include "appearance/phaseout.h"
#include "appearance/topmost.h"
#include "cards/picturesets.h"
#include "settings/programpaths.h"
#include "settings/settingstable.h"
#include "sound/soundeffects.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

QLabel *NewLabel(QWidget *parent, const QString &name, const char *tag, int left, int top, int width, int height)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // a tip is shown as written, never as markup
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    if (tag)
        label->setProperty("tag", QString::fromLatin1(tag));
    Form::placeTwips(label, left, top, width, height);
    return label;
}

QPushButton *NewButton(QWidget *parent, const QString &name, const char *tag, int left, int top)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty("tag", QString::fromLatin1(tag));
    Form::placeTwips(button, left, top, 1215, 375);
    return button;
}

void SetWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QPointer<FrmTip> &OpenTip()
{
    static QPointer<FrmTip> tip;
    return tip;
}

} // namespace

QString TipsFilePath()
{
    return ProgramDirectory() + QStringLiteral("/tips/") + ResString(112);
}

FrmTip::FrmTip(QWidget *owner)
    : Form(owner, FixedDialogFlags)
{
    setObjectName(QStringLiteral("FrmTip"));
    setProperty("tag", QStringLiteral("115"));
    setClientSizeTwips(5415, 3330);
    // The design's sizes were made for a small sans-serif face of 8.25 points.
    setFont(DesignFont(8.25));

    // A picture box: the light bulb sits at its top left corner.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(BuiltInPicture(QStringLiteral(":/icons/tip")));
    SetWhite(Picture1);
    placeTwips(Picture1, 120, 120, 3735, 2715);
    Label1 = NewLabel(Picture1, QStringLiteral("Label1"), "115", 540, 180, 2655, 255);
    SetWhite(Label1);
    lblTipText = NewLabel(Picture1, QStringLiteral("lblTipText"), nullptr, 180, 840, 3255, 1635);
    SetWhite(lblTipText);

    cmdOK = NewButton(this, QStringLiteral("cmdOK"), "116", 4080, 120);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &FrmTip::cmdOKClick);
    cmdNextTip = NewButton(this, QStringLiteral("cmdNextTip"), "117", 4080, 600);
    connect(cmdNextTip, &QPushButton::clicked, this, &FrmTip::cmdNextTipClick);

    chkLoadTipsAtStartup = new QCheckBox(this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    chkLoadTipsAtStartup->setProperty("tag", QStringLiteral("1067"));
    placeTwips(chkLoadTipsAtStartup, 120, 2940, 255, 315);
    // Setting the value from code runs the handler too, as a click would.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, &FrmTip::chkLoadTipsAtStartupClick);
    Label2 = NewLabel(this, QStringLiteral("Label2"), "118", 360, 3000, 2055, 255);

    Load();
}

void FrmTip::Load()
{
    SetTopMost(this, Settings().FrmMainOntop == 1);
    LocaliseForm(this);
    setAccessibleName(windowTitle());
    Picture1->setAccessibleName(windowTitle());
    lblTipText->setAccessibleName(QStringLiteral("Tip"));
    chkLoadTipsAtStartup->setAccessibleName(Label2->text());
    for (QPushButton *button : {cmdOK, cmdNextTip})
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
    chkLoadTipsAtStartup->setChecked(Settings().TipsOnOff == 1);
    // QRandomGenerator::global() is seeded by the system; nothing to seed here.
    if (!LoadTips(TipsFilePath()))
        lblTipText->setText(ResString(113) + ResString(112) + ResString(114));
    TipLoaded = true;
}

bool FrmTip::LoadTips(const QString &path)
{
    if (!m_tips.load(path))
        return false;
    PickRandomTip();
    return true;
}

void FrmTip::PickRandomTip()
{
    m_tips.pickRandom(*QRandomGenerator::global());
    DisplayCurrentTip();
}

void FrmTip::StepToNextTip()
{
    m_tips.stepToNext();
    DisplayCurrentTip();
}

void FrmTip::DisplayCurrentTip()
{
    if (m_tips.hasCurrent())
        lblTipText->setText(m_tips.current().left(MaxShownTipChars));
}

void FrmTip::cmdOKClick()
{
    PlaySoundEffect(SoundButton);
    close();
}

void FrmTip::cmdNextTipClick()
{
    PlaySoundEffect(SoundButton);
    StepToNextTip();
}

void FrmTip::chkLoadTipsAtStartupClick()
{
    if (TipLoaded)
        PlaySoundEffect(SoundCheck);
    Settings().TipsOnOff = chkLoadTipsAtStartup->isChecked() ? 1 : 0;
}

void FrmTip::reject()
{
    cmdOK->click();
}

void FrmTip::Unloaded()
{
    TipLoaded = false;
}

void ShowTip(QWidget *owner)
{
    QPointer<FrmTip> &tip = OpenTip();
    if (tip && !IsUnloading(tip)) {
        tip->show();
        tip->raise();
        tip->activateWindow();
        return;
    }
    tip = new FrmTip(owner);
    tip->placeBeside(owner);
    tip->show();
}

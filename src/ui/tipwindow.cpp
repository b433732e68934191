/*
 * Builds and runs the tip dialog: a sunken white picture box holding a title and the tip text, OK
 * and next-tip buttons, and a startup check box bound to the TipsOnOff setting. The constructor
 * lays the widgets out in twips and then calls Load, which localises them, sets accessible names,
 * reflects the setting and reads the tips file. m_tips holds the tips and a current position;
 * picking or stepping moves it, and DisplayCurrentTip shows the result. ShowTip keeps a single
 * window through a static guarded pointer, raising it unless it is unloading.
 */
#include "ui/tipwindow.h"

#include "model/programpaths.h"
#include "model/settingstable.h"
#include "model/stringtable.h"
#include "platform/soundeffects.h"
#include "platform/topmost.h"
#include "ui/localise.h"
#include "ui/picturesets.h"
#include "ui/shrinkingclose.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

// A null tag leaves the "tag" property unset; the tip text passes null because its text comes from
// the tips, not from a fixed string.
QLabel *NewLabel(QWidget *parent, const QString &name, const char *tag, int left, int top, int width, int height)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // a tip is shown as written, never as markup
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    if (tag)
        label->setProperty("tag", QString::fromLatin1(tag));
    SecondaryWindow::placeTwips(label, left, top, width, height);
    return label;
}

// Every button has the same 1215 by 375 twip size; only position and tag differ.
QPushButton *NewButton(QWidget *parent, const QString &name, const char *tag, int left, int top)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty("tag", QString::fromLatin1(tag));
    SecondaryWindow::placeTwips(button, left, top, 1215, 375);
    return button;
}

void SetWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    // Without auto-fill the label does not paint the palette's Window colour, so the white would
    // not show.
    widget->setAutoFillBackground(true);
}

QPointer<TipWindow> &OpenTip()
{
    // QPointer reads null once the window is destroyed, so ShowTip then builds a new one instead
    // of touching a deleted object.
    static QPointer<TipWindow> tip;
    return tip;
}

} // namespace

QString TipsFilePath()
{
    // The file name comes from string 112, inside the "tips" folder beside the program.
    return ProgramDirectory() + QStringLiteral("/tips/") + ResString(112);
}

TipWindow::TipWindow(QWidget *owner)
    : SecondaryWindow(owner, FixedDialogFlags)
{
    setObjectName(QStringLiteral("TipWindow"));
    setProperty("tag", QStringLiteral("115"));
    setClientSizeTwips(5415, 3330);
    // The design's sizes were made for a small sans-serif face of 8.25 points.
    setFont(DesignFont(8.25));

    // A picture box: the light bulb sits at its top left corner.
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(BuiltInPicture(QStringLiteral(":/icons/tip")));
    SetWhite(picture);
    placeTwips(picture, 120, 120, 3735, 2715);
    // The title and tip text are children of the picture box, so their twip positions are relative
    // to it, clear of the bulb at its corner.
    titleLabel = NewLabel(picture, QStringLiteral("titleLabel"), "115", 540, 180, 2655, 255);
    SetWhite(titleLabel);
    tipText = NewLabel(picture, QStringLiteral("tipText"), nullptr, 180, 840, 3255, 1635);
    SetWhite(tipText);

    okButton = NewButton(this, QStringLiteral("okButton"), "116", 4080, 120);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &TipWindow::okClicked);
    nextTipButton = NewButton(this, QStringLiteral("nextTipButton"), "117", 4080, 600);
    connect(nextTipButton, &QPushButton::clicked, this, &TipWindow::nextTipClicked);

    startupBox = new QCheckBox(this);
    startupBox->setObjectName(QStringLiteral("startupBox"));
    startupBox->setProperty("tag", QStringLiteral("1067"));
    placeTwips(startupBox, 120, 2940, 255, 315);
    // Setting the value from code runs the handler too, as a click would.
    connect(startupBox, &QCheckBox::toggled, this, &TipWindow::startupBoxClicked);
    startupLabel = NewLabel(this, QStringLiteral("startupLabel"), "118", 360, 3000, 2055, 255);

    // Load runs last because it reads and localises the widgets made above.
    Load();
}

void TipWindow::Load()
{
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    // Accessible names are copied after LocaliseForm so they carry the localised texts.
    setAccessibleName(windowTitle());
    picture->setAccessibleName(windowTitle());
    tipText->setAccessibleName(QStringLiteral("Tip"));
    startupBox->setAccessibleName(startupLabel->text());
    for (QPushButton *button : {okButton, nextTipButton})
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
    // When the setting is 1 this toggles the box and runs startupBoxClicked, which writes the same
    // value back; setOpen(true) comes only afterwards, which keeps its check sound for real
    // clicks.
    startupBox->setChecked(Settings().TipsOnOff == 1);
    // QRandomGenerator::global() is seeded by the system; nothing to seed here.
    if (!LoadTips(TipsFilePath()))
        tipText->setText(ResString(113) + ResString(112) + ResString(114));
    setOpen(true);
}

bool TipWindow::LoadTips(const QString &path)
{
    // On a failed load nothing is picked or displayed; Load shows its own message instead.
    if (!m_tips.load(path))
        return false;
    PickRandomTip();
    return true;
}

void TipWindow::PickRandomTip()
{
    m_tips.pickRandom(*QRandomGenerator::global());
    DisplayCurrentTip();
}

void TipWindow::StepToNextTip()
{
    m_tips.stepToNext();
    DisplayCurrentTip();
}

void TipWindow::DisplayCurrentTip()
{
    // With no current tip the previous text stays; otherwise the tip is cut to MaxShownTipChars
    // characters.
    if (m_tips.hasCurrent())
        tipText->setText(m_tips.current().left(MaxShownTipChars));
}

void TipWindow::okClicked()
{
    PlaySoundEffect(SoundButton);
    close();
}

void TipWindow::nextTipClicked()
{
    PlaySoundEffect(SoundButton);
    StepToNextTip();
}

void TipWindow::startupBoxClicked()
{
    // Silent while the window is not open, so the setChecked in Load makes no sound; the setting
    // is written either way.
    if (isOpen())
        PlaySoundEffect(SoundCheck);
    SetSetting(&SettingValues::TipsOnOff, startupBox->isChecked() ? 1 : 0);
}

void TipWindow::reject()
{
    // Routing reject through the OK button gives it the same sound and the same close path.
    okButton->click();
}

void TipWindow::Unloaded()
{
    setOpen(false);
}

void ShowTip(QWidget *owner)
{
    QPointer<TipWindow> &tip = OpenTip();
    // A live window is brought forward; one that is unloading is replaced by a new one rather than
    // raised.
    if (tip && !IsUnloading(tip)) {
        tip->show();
        tip->raise();
        tip->activateWindow();
        return;
    }
    tip = new TipWindow(owner);
    // With no owner a null screen is passed to centreOnScreen.
    tip->centreOnScreen(owner ? owner->screen() : nullptr);
    tip->show();
}

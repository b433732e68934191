/*
 * Shows a tip window: the constructor builds a white panel with the light bulb, the title and the
 * tip, the OK and Next Tip buttons and a startup check box, then fillControls localises the texts,
 * loads the tips file into m_tips and marks the window open. The shown tip comes from m_tips, by a
 * random pick on load and by stepping on each Next Tip click. The open flag set last in
 * fillControls and cleared in closeFinished decides whether the check box plays its sound. ShowTip
 * keeps a single window through a static guarded pointer.
 */
#include "ui/dialogs/tipwindow.h"

#include "model/base/programpaths.h"
#include "model/settings/settingstable.h"
#include "model/text/stringtable.h"
#include "platform/sound/soundeffects.h"
#include "platform/desktop/topmost.h"
#include "ui/common/localise.h"
#include "ui/pictures/picturesets.h"
#include "ui/common/shrinkingclose.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <optional>

namespace {

// Labels wrap by default; the title and the startup label turn wrapping off after creation.
QLabel *NewLabel(QWidget *parent, const QString &name, std::optional<TextId> text = std::nullopt)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // a tip is shown as written, never as markup
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    if (text)
        SetTextId(label, *text);
    return label;
}

QPushButton *NewButton(QWidget *parent, const QString &name, TextId text)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    SetTextId(button, text);
    return button;
}

// Without the auto-filled background the white Window colour would not be painted behind a label.
void SetWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The QPointer turns null once the window is destroyed, so ShowTip then builds a new one.
QPointer<TipWindow> &OpenTip()
{
    static QPointer<TipWindow> tip;
    return tip;
}

} // namespace

// The tips file name comes from the string table, so each language can have its own file under the
// program's tips folder.
QString TipsFilePath()
{
    return ProgramDirectory() + QStringLiteral("/tips/") + ResString(TextId::TipsFile);
}

TipWindow::TipWindow(QWidget *owner)
    : SecondaryWindow(owner, FixedDialogFlags)
{
    setObjectName(QStringLiteral("TipWindow"));
    SetTextId(this, TextId::TipTitle);
    // A small sans-serif face of 8.25 points, as the program's other small windows have.
    setFont(DesignFont(8.25));

    // A white panel: the light bulb at its top left corner, the title beside
    // it, the tip below.
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(BuiltInPicture(QStringLiteral(":/icons/tip")));
    SetWhite(picture);
    titleLabel = NewLabel(picture, QStringLiteral("titleLabel"), TextId::TipTitle);
    SetWhite(titleLabel);
    tipText = NewLabel(picture, QStringLiteral("tipText"));
    SetWhite(tipText);
    // Room for a tip of a few lines without the window changing size from tip to tip.
    const QFontMetrics metrics(tipText->font());
    // Forty-five average characters by seven lines: with 6-pixel characters and 15-pixel lines,
    // that is at least 270 by 105 pixels.
    tipText->setMinimumSize(metrics.averageCharWidth() * 45, metrics.lineSpacing() * 7);
    titleLabel->setWordWrap(false);
    auto *panel = new QVBoxLayout(picture);
    // The panel is a label, whose own size is its picture's: it grows to its layout's.
    panel->setSizeConstraint(QLayout::SetMinimumSize);
    auto *title = new QHBoxLayout;
    // A gap as wide as the bulb picture, in device-independent pixels, so the title starts just
    // right of the bulb the panel paints at its top left.
    title->addSpacing(picture->pixmap().deviceIndependentSize().toSize().width());
    title->addWidget(titleLabel, 1);
    panel->addLayout(title);
    panel->addSpacing(metrics.lineSpacing());
    panel->addWidget(tipText, 1);

    okButton = NewButton(this, QStringLiteral("okButton"), TextId::OkButton);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &TipWindow::okClicked);
    nextTipButton = NewButton(this, QStringLiteral("nextTipButton"), TextId::NextTipButton);
    connect(nextTipButton, &QPushButton::clicked, this, &TipWindow::nextTipClicked);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(nextTipButton);
    buttons->addStretch();

    startupBox = new QCheckBox(this);
    startupBox->setObjectName(QStringLiteral("startupBox"));
    // Setting the value from code runs the handler too, as a click would.
    connect(startupBox, &QCheckBox::toggled, this, &TipWindow::startupBoxClicked);
    startupLabel = NewLabel(this, QStringLiteral("startupLabel"), TextId::TipsShowAtStartup);
    startupLabel->setWordWrap(false);
    auto *startup = new QHBoxLayout;
    startup->addWidget(startupBox);
    startup->addWidget(startupLabel, 1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addLayout(startup, 1, 0, 1, 2);

    fillControls();
}

void TipWindow::fillControls()
{
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    setAccessibleName(windowTitle());
    picture->setAccessibleName(windowTitle());
    tipText->setAccessibleName(QStringLiteral("Tip"));
    startupBox->setAccessibleName(startupLabel->text());
    for (QPushButton *button : {okButton, nextTipButton})
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
    // When the setting is on, this toggles the box and runs startupBoxClicked before setOpen, so
    // the value is written back without the check sound.
    startupBox->setChecked(Settings().TipsOnOff == 1);
    // QRandomGenerator::global() is seeded by the system; nothing to seed here.
    if (!LoadTips(TipsFilePath()))
        tipText->setText(ResString(TextId::FileNotFoundStart) + ResString(TextId::TipsFile)
                         + ResString(TextId::FileNotFoundEnd));
    fixSizeToLayout();
    setOpen(true);
}

// A failed load returns false before any tip is picked, leaving the shown text to the caller.
bool TipWindow::LoadTips(const QString &path)
{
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

// With no current tip the text is left as it was; a long tip is cut to MaxShownTipChars
// characters.
void TipWindow::DisplayCurrentTip()
{
    if (m_tips.hasCurrent())
        tipText->setText(m_tips.current().left(MaxShownTipChars));
}

void TipWindow::okClicked()
{
    PlaySoundEffect(SoundEffect::Button);
    close();
}

void TipWindow::nextTipClicked()
{
    PlaySoundEffect(SoundEffect::Button);
    StepToNextTip();
}

// isOpen is false while fillControls runs, so only the user's clicks make the sound.
void TipWindow::startupBoxClicked()
{
    if (isOpen())
        PlaySoundEffect(SoundEffect::Check);
    SetSetting(&SettingValues::TipsOnOff, startupBox->isChecked() ? 1 : 0);
}

// Escape and the window's close request go through the OK button, so they play the button sound
// and close as OK does.
void TipWindow::reject()
{
    okButton->click();
}

void TipWindow::closeFinished()
{
    setOpen(false);
}

// A live window that is not unloading is brought forward; otherwise a new one is centred on the
// owner's screen, or on no given screen without an owner, and shown here.
void ShowTip(QWidget *owner)
{
    QPointer<TipWindow> &tip = OpenTip();
    if (tip && !IsUnloading(tip)) {
        tip->show();
        tip->raise();
        tip->activateWindow();
        return;
    }
    tip = new TipWindow(owner);
    tip->centreOnScreen(owner ? owner->screen() : nullptr);
    tip->show();
}

#include "dialogs/frmsplash.h"

#include "app/desktopstate.h"
#include "app/localise.h"
#include "app/screen.h"
#include "appearance/background.h"
#include "appearance/phaseout.h"
#include "appearance/topmost.h"
#include "cards/picturesets.h"
#include "dialogs/sysinfo.h"
#include "settings/settingstable.h"
#include "sound/soundeffects.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

const char *const SuitNames[4] = {"heart", "club", "spade", "diamond"};
const QString SuitTitles[4] = {QStringLiteral("Heart"), QStringLiteral("Club"), QStringLiteral("Spade"),
                               QStringLiteral("Diamond")};

QLabel *NewLabel(QWidget *parent, const QString &name, const char *tag = nullptr)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (tag)
        label->setProperty("tag", QString::fromLatin1(tag));
    return label;
}

// A label of a fixed size wraps its text at its width.
QLabel *NewBoxLabel(QWidget *parent, const QString &name, const char *tag, int left, int top, int width, int height)
{
    QLabel *label = NewLabel(parent, name, tag);
    label->setWordWrap(true);
    Form::placeTwips(label, left, top, width, height);
    return label;
}

// The design leaves room for a short platform name. A longer one keeps the
// right edge of the lines below it, reaches left as far as the product name,
// and takes a smaller face where even that is too narrow.
void FitPlatformName(QLabel *label)
{
    const int left = PixelsFromTwipsX(2573);
    const int right = PixelsFromTwipsX(4665 + 2775);
    const QString text = label->text();
    QFont font = label->font();
    while (QFontMetrics(font).horizontalAdvance(text) > right - left && font.pointSizeF() > 7)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    if (QFontMetrics(font).horizontalAdvance(text) > right - left) {
        label->setText(QFontMetrics(font).elidedText(text, Qt::ElideMiddle, right - left));
        label->setToolTip(text);
    }
    label->adjustSize();
    if (label->x() + label->width() > right)
        label->move(std::max(left, right - label->width()), label->y());
}

QPointer<FrmSplash> &LoadedSplash()
{
    static QPointer<FrmSplash> splash;
    return splash;
}

} // namespace

FrmSplash::FrmSplash(QWidget *owner)
    : Form(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmSplash"));
    setAccessibleName(SettingsAppName);
    setClientSizeTwips(7650, 4830);
    // The design's sizes were made for a small sans-serif face of 8.25 points.
    setFont(DesignFont(8.25));

    const int imageLeft[4] = {338, 1178, 338, 1178};
    const int imageTop[4] = {1208, 1208, 2048, 2048};
    for (int i = 0; i < 4; ++i) {
        Image1[i] = NewLabel(this, QStringLiteral("Image1(%1)").arg(i));
        Image1[i]->setScaledContents(true);
        Image1[i]->setPixmap(BuiltInPicture(QStringLiteral(":/suits/") + QLatin1String(SuitNames[i])));
        Image1[i]->setAccessibleName(SuitTitles[i]);
        placeTwips(Image1[i], imageLeft[i], imageTop[i], 810, 810);
    }
    lblCompanyProduct = NewLabel(this, QStringLiteral("lblCompanyProduct"));
    lblCompanyProduct->setFont(DesignFont(18));
    placeTwips(lblCompanyProduct, 2573, 1193);
    lblPlatform = NewLabel(this, QStringLiteral("lblPlatform"), "106");
    lblPlatform->setFont(DesignFont(12));
    placeTwips(lblPlatform, 4665, 1748);
    lblCopyright = NewBoxLabel(this, QStringLiteral("lblCopyright"), "107", 4665, 2048, 2775, 255);
    lblCompany = NewBoxLabel(this, QStringLiteral("lblCompany"), "108", 4665, 2288, 2775, 255);
    lblWarning = NewBoxLabel(this, QStringLiteral("lblWarning"), "104", 375, 3068, 6855, 435);

    // Created before the check box, so the button has the focus and keys
    // that it does not use reach the window.
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setProperty("tag", QStringLiteral("110"));
    placeTwips(Command1, 3068, 3548, 1455, 375);
    connect(Command1, &QPushButton::clicked, this, &FrmSplash::Command1Click);

    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setProperty("tag", QStringLiteral("1088"));
    placeTwips(Check1, 240, 3833, 255, 255);
    // Setting the value from code runs the handler too, as a click would.
    connect(Check1, &QCheckBox::toggled, this, &FrmSplash::Check1Click);
    Label1 = NewBoxLabel(this, QStringLiteral("Label1"), "109", 585, 3848, 2295, 255);

    // Runs from creation; the menu command stops it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(6500);
    connect(Timer1, &QTimer::timeout, this, &FrmSplash::Timer1Timer);
    Timer1->start();

    Load();
}

void FrmSplash::Load()
{
    SetTopMost(this, Settings().FrmMainOntop == 1);
    LocaliseForm(this);
    lblCompanyProduct->setText(SettingsAppName);
    lblCompanyProduct->adjustSize();
    lblPlatform->setText(PlatformName());
    FitPlatformName(lblPlatform);
    Check1->setAccessibleName(Label1->text());
    Command1->setAccessibleName(Command1->text().remove(QLatin1Char('&')));
    Check1->setChecked(Settings().SplashOnOff == 1);
    PaintHGradient(this, 32768, 65280);
    // The check box sits where the gradient starts.
    QPalette palette = Check1->palette();
    palette.setColor(QPalette::Window, QColor(PackedToRgb(32768)));
    Check1->setPalette(palette);
    Check1->setAutoFillBackground(true);
    centreOnScreen();
    // A splash type keeps it off most task bars; the state keeps it off the rest.
    SetSkipTaskbar(this, true);
    show();
    activateWindow(); // so that a key press reaches it
    PlaySoundEffect(SoundSplash);
    SplashLoaded = true;
}

void FrmSplash::Timer1Timer()
{
    Timer1->stop();
    Command1->setEnabled(false);
    close();
}

void FrmSplash::Command1Click()
{
    Timer1->stop();
    PlaySoundEffect(SoundButton);
    PhaseOutForm(0, this);
}

void FrmSplash::Check1Click()
{
    if (SplashLoaded)
        PlaySoundEffect(SoundCheck);
    Settings().SplashOnOff = Check1->isChecked() ? 1 : 0;
}

void FrmSplash::Unloaded()
{
    Timer1->stop();
    SplashLoaded = false;
}

// A click on a label or picture belongs to that control, not to the window.
void FrmSplash::mousePressEvent(QMouseEvent *event)
{
    m_backgroundPressed = event->button() == Qt::LeftButton && !childAt(event->position().toPoint());
    Form::mousePressEvent(event);
}

void FrmSplash::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool click = m_backgroundPressed && event->button() == Qt::LeftButton && rect().contains(at) && !childAt(at);
    m_backgroundPressed = false;
    if (click)
        PhaseOutForm(0, this);
    else
        Form::mouseReleaseEvent(event);
}

// Keys that type something close the window; those the button or check box
// take (Space, Enter) are theirs.
void FrmSplash::keyPressEvent(QKeyEvent *event)
{
    if (!event->text().isEmpty() || event->key() == Qt::Key_Escape)
        PhaseOutForm(0, this);
    else
        Form::keyPressEvent(event);
}

FrmSplash *ShowSplash(bool stayOpen)
{
    QPointer<FrmSplash> &splash = LoadedSplash();
    if (!splash || IsUnloading(splash)) {
        splash = new FrmSplash; // loading shows it
    } else {
        splash->show();
        splash->raise();
        splash->activateWindow();
    }
    if (stayOpen)
        splash->Timer1->stop();
    splash->repaint();
    return splash;
}

#include "ui/splashwindow.h"

#include "model/settingstable.h"
#include "platform/desktopstate.h"
#include "platform/screens.h"
#include "platform/soundeffects.h"
#include "platform/sysinfo.h"
#include "platform/topmost.h"
#include "ui/background.h"
#include "ui/localise.h"
#include "ui/picturesets.h"
#include "ui/shrinkingclose.h"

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
    SecondaryWindow::placeTwips(label, left, top, width, height);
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

QPointer<SplashWindow> &LoadedSplash()
{
    static QPointer<SplashWindow> splash;
    return splash;
}

} // namespace

SplashWindow::SplashWindow(QWidget *owner, QScreen *screen)
    : SecondaryWindow(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("SplashWindow"));
    setAccessibleName(SettingsAppName);
    setClientSizeTwips(7650, 4830);
    // The design's sizes were made for a small sans-serif face of 8.25 points.
    setFont(DesignFont(8.25));

    const int imageLeft[4] = {338, 1178, 338, 1178};
    const int imageTop[4] = {1208, 1208, 2048, 2048};
    for (int i = 0; i < 4; ++i) {
        suitImages[i] = NewLabel(this, QStringLiteral("suitImages(%1)").arg(i));
        suitImages[i]->setScaledContents(true);
        suitImages[i]->setPixmap(BuiltInPicture(QStringLiteral(":/suits/") + QLatin1String(SuitNames[i])));
        suitImages[i]->setAccessibleName(SuitTitles[i]);
        placeTwips(suitImages[i], imageLeft[i], imageTop[i], 810, 810);
    }
    productLabel = NewLabel(this, QStringLiteral("productLabel"));
    productLabel->setFont(DesignFont(18));
    placeTwips(productLabel, 2573, 1193);
    platformLabel = NewLabel(this, QStringLiteral("platformLabel"), "106");
    platformLabel->setFont(DesignFont(12));
    placeTwips(platformLabel, 4665, 1748);
    copyrightLabel = NewBoxLabel(this, QStringLiteral("copyrightLabel"), "107", 4665, 2048, 2775, 255);
    companyLabel = NewBoxLabel(this, QStringLiteral("companyLabel"), "108", 4665, 2288, 2775, 255);
    warningLabel = NewBoxLabel(this, QStringLiteral("warningLabel"), "104", 375, 3068, 6855, 435);

    // Created before the check box, so the button has the focus and keys
    // that it does not use reach the window.
    closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setProperty("tag", QStringLiteral("110"));
    placeTwips(closeButton, 3068, 3548, 1455, 375);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &SplashWindow::closeClicked);

    startupBox = new QCheckBox(this);
    startupBox->setObjectName(QStringLiteral("startupBox"));
    startupBox->setProperty("tag", QStringLiteral("1088"));
    placeTwips(startupBox, 240, 3833, 255, 255);
    // Setting the value from code runs the handler too, as a click would.
    connect(startupBox, &QCheckBox::toggled, this, &SplashWindow::startupBoxClicked);
    startupLabel = NewBoxLabel(this, QStringLiteral("startupLabel"), "109", 585, 3848, 2295, 255);

    // Runs from creation; the menu command stops it.
    closeTimer = new QTimer(this);
    closeTimer->setObjectName(QStringLiteral("closeTimer"));
    closeTimer->setInterval(6500);
    connect(closeTimer, &QTimer::timeout, this, &SplashWindow::closeTimerFired);
    closeTimer->start();

    Load();
}

void SplashWindow::Load()
{
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    productLabel->setText(SettingsAppName);
    productLabel->adjustSize();
    platformLabel->setText(PlatformName());
    FitPlatformName(platformLabel);
    startupBox->setAccessibleName(startupLabel->text());
    closeButton->setAccessibleName(closeButton->text().remove(QLatin1Char('&')));
    startupBox->setChecked(Settings().SplashOnOff == 1);
    PaintHGradient(this, 32768, 65280);
    // The check box sits where the gradient starts.
    QPalette palette = startupBox->palette();
    palette.setColor(QPalette::Window, QColor(PackedToRgb(32768)));
    startupBox->setPalette(palette);
    startupBox->setAutoFillBackground(true);
    centreOnScreen(m_screen);
    // A splash type keeps it off most task bars; the state keeps it off the rest.
    SetSkipTaskbar(this, true);
    show();
    activateWindow(); // so that a key press reaches it
    PlaySoundEffect(SoundSplash);
    setOpen(true);
}

void SplashWindow::closeTimerFired()
{
    closeTimer->stop();
    closeButton->setEnabled(false);
    close();
}

void SplashWindow::closeClicked()
{
    closeTimer->stop();
    PlaySoundEffect(SoundButton);
    ShrinkAndClose(0, this);
}

void SplashWindow::startupBoxClicked()
{
    if (isOpen())
        PlaySoundEffect(SoundCheck);
    SetSetting(&SettingValues::SplashOnOff, startupBox->isChecked() ? 1 : 0);
}

void SplashWindow::Unloaded()
{
    closeTimer->stop();
    setOpen(false);
}

// A click on a label or picture belongs to that control, not to the window.
void SplashWindow::mousePressEvent(QMouseEvent *event)
{
    m_backgroundPressed = event->button() == Qt::LeftButton && !childAt(event->position().toPoint());
    SecondaryWindow::mousePressEvent(event);
}

void SplashWindow::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool click = m_backgroundPressed && event->button() == Qt::LeftButton && rect().contains(at) && !childAt(at);
    m_backgroundPressed = false;
    if (click)
        ShrinkAndClose(0, this);
    else
        SecondaryWindow::mouseReleaseEvent(event);
}

// Keys that type something close the window; those the button or check box
// take (Space, Enter) are theirs.
void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    if (!event->text().isEmpty() || event->key() == Qt::Key_Escape)
        ShrinkAndClose(0, this);
    else
        SecondaryWindow::keyPressEvent(event);
}

SplashWindow *ShowSplash(bool stayOpen, QScreen *screen)
{
    QPointer<SplashWindow> &splash = LoadedSplash();
    if (!splash || IsUnloading(splash)) {
        splash = new SplashWindow(nullptr, screen); // loading shows it
    } else {
        splash->show();
        splash->raise();
        splash->activateWindow();
    }
    if (stayOpen)
        splash->closeTimer->stop();
    splash->repaint();
    return splash;
}

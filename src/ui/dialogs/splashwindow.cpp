#include "ui/dialogs/splashwindow.h"

#include "model/settings/settingstable.h"
#include "platform/desktop/desktopstate.h"
#include "platform/sound/soundeffects.h"
#include "platform/desktop/sysinfo.h"
#include "platform/desktop/topmost.h"
#include "ui/pictures/background.h"
#include "ui/common/localise.h"
#include "ui/pictures/picturesets.h"
#include "ui/common/shrinkingclose.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

const char *const SuitNames[4] = {"heart", "club", "spade", "diamond"};
const QString SuitTitles[4] = {QStringLiteral("Heart"), QStringLiteral("Club"), QStringLiteral("Spade"),
                               QStringLiteral("Diamond")};
constexpr QSize SuitPictureSize(54, 54);

QLabel *NewLabel(QWidget *parent, const QString &name, std::optional<TextId> text = std::nullopt)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (text)
        SetTextId(label, *text);
    return label;
}

// A long platform name takes a smaller face, down to 7 points, to stay within
// the width of the program's name above it; longer still, it is shortened in
// the middle and shown whole as a tooltip.
void FitPlatformName(QLabel *label, int width)
{
    const QString text = label->text();
    QFont font = label->font();
    while (QFontMetrics(font).horizontalAdvance(text) > width && font.pointSizeF() > 7)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    if (QFontMetrics(font).horizontalAdvance(text) > width) {
        label->setText(QFontMetrics(font).elidedText(text, Qt::ElideMiddle, width));
        label->setToolTip(text);
    }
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
    // A small sans-serif face of 8.25 points, as the program's other small windows have.
    setFont(DesignFont(8.25));

    auto *suits = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        suitImages[i] = NewLabel(this, QStringLiteral("suitImages(%1)").arg(i));
        suitImages[i]->setScaledContents(true);
        suitImages[i]->setPixmap(BuiltInPicture(QStringLiteral(":/suits/") + QLatin1String(SuitNames[i])));
        suitImages[i]->setAccessibleName(SuitTitles[i]);
        suitImages[i]->setFixedSize(SuitPictureSize);
        suits->addWidget(suitImages[i], i / 2, i % 2);
    }
    productLabel = NewLabel(this, QStringLiteral("productLabel"));
    productLabel->setFont(DesignFont(18));
    platformLabel = NewLabel(this, QStringLiteral("platformLabel"), TextId::PlatformNames);
    platformLabel->setFont(DesignFont(12));
    copyrightLabel = NewLabel(this, QStringLiteral("copyrightLabel"), TextId::Copyright);
    companyLabel = NewLabel(this, QStringLiteral("companyLabel"), TextId::CompanyName);
    warningLabel = NewLabel(this, QStringLiteral("warningLabel"), TextId::Disclaimer);
    warningLabel->setWordWrap(true);
    // The platform, the copyright and the company keep one right edge, under
    // the end of the program's name.
    auto *details = new QVBoxLayout;
    details->addWidget(platformLabel, 0, Qt::AlignRight);
    details->addWidget(copyrightLabel);
    details->addWidget(companyLabel);
    auto *names = new QVBoxLayout;
    names->addWidget(productLabel);
    names->addLayout(details);
    names->setAlignment(details, Qt::AlignRight);
    names->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(suits);
    top->addStretch();
    top->addSpacing(suits->spacing() * 4);
    top->addLayout(names);

    // Created before the check box, so the button has the focus and keys
    // that it does not use reach the window.
    closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    SetTextId(closeButton, TextId::CloseButton);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &SplashWindow::closeClicked);

    startupBox = new QCheckBox(this);
    startupBox->setObjectName(QStringLiteral("startupBox"));
    // Setting the value from code runs the handler too, as a click would.
    connect(startupBox, &QCheckBox::toggled, this, &SplashWindow::startupBoxClicked);
    startupLabel = NewLabel(this, QStringLiteral("startupLabel"), TextId::SplashShowAtStartup);
    auto *startup = new QHBoxLayout;
    startup->addWidget(startupBox);
    startup->addWidget(startupLabel);
    startup->addStretch();

    auto *layout = new QVBoxLayout(this);
    const int margin = layout->spacing() * 3;
    layout->setContentsMargins(margin, margin, margin, layout->spacing());
    layout->addLayout(top);
    layout->addSpacing(margin);
    layout->addWidget(warningLabel);
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);
    layout->addLayout(startup);

    // Runs from creation; the menu command stops it.
    closeTimer = new QTimer(this);
    closeTimer->setObjectName(QStringLiteral("closeTimer"));
    closeTimer->setInterval(6500);
    // A coarse timer may fire up to 5 % early: the splash keeps its full time.
    closeTimer->setTimerType(Qt::PreciseTimer);
    connect(closeTimer, &QTimer::timeout, this, &SplashWindow::closeTimerFired);
    closeTimer->start();

    fillControls();
}

void SplashWindow::fillControls()
{
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    productLabel->setText(SettingsAppName);
    platformLabel->setText(PlatformName());
    FitPlatformName(platformLabel, productLabel->sizeHint().width());
    // The disclaimer wraps at the width of the rest, not at a word or two.
    warningLabel->setMinimumWidth(
        std::min(warningLabel->fontMetrics().horizontalAdvance(warningLabel->text()), layout()->sizeHint().width()));
    fixSizeToLayout();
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
    PlaySoundEffect(SoundEffect::Splash);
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
    PlaySoundEffect(SoundEffect::Button);
    ShrinkAndClose(this);
}

void SplashWindow::startupBoxClicked()
{
    if (isOpen())
        PlaySoundEffect(SoundEffect::Check);
    SetSetting(&SettingValues::SplashOnOff, startupBox->isChecked() ? 1 : 0);
}

void SplashWindow::closeFinished()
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
        ShrinkAndClose(this);
    else
        SecondaryWindow::mouseReleaseEvent(event);
}

// Keys that type something close the window; those the button or check box
// take (Space, Enter) are theirs.
void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    if (!event->text().isEmpty() || event->key() == Qt::Key_Escape)
        ShrinkAndClose(this);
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

#include "ui/dialogs/licencewindow.h"

#include "model/base/programpaths.h"
#include "model/settings/settingstable.h"
#include "model/text/stringtable.h"
#include "model/text/textfiles.h"
#include "platform/sound/soundeffects.h"
#include "platform/desktop/topmost.h"
#include "ui/pictures/background.h"
#include "ui/common/localise.h"
#include "ui/common/shrinkingclose.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString LicenceFilePath()
{
    return ProgramDirectory() + QStringLiteral("/EULA/") + ResString(TextId::LicenceFile);
}

LicenceWindow::LicenceWindow(QWidget *owner)
    : SecondaryWindow(owner, FixedDialogFlags)
{
    setObjectName(QStringLiteral("LicenceWindow"));
    SetTextId(this, TextId::LicenceTitle);
    // A small sans-serif face of 8.25 points, as the program's other small windows have.
    setFont(DesignFont(8.25));

    licenceText = new QPlainTextEdit(this);
    licenceText->setObjectName(QStringLiteral("licenceText"));
    licenceText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    licenceText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    licenceText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Read, not edited: Tab leaves the text for the button, the arrows and page keys scroll it.
    licenceText->setReadOnly(true);
    licenceText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    licenceText->setTabChangesFocus(true);
    QFont font(QStringLiteral("Lucida Sans Unicode")); // Qt picks a stand-in where it is missing
    font.setPointSizeF(8.25);
    licenceText->setFont(font);
    QPalette palette = licenceText->palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::Text, Qt::black);
    licenceText->setPalette(palette);
    // Room for a licence's lines of about eighty characters, twenty at a time.
    const QFontMetrics metrics(licenceText->font());
    licenceText->setMinimumSize(metrics.averageCharWidth() * 80, metrics.lineSpacing() * 20);

    closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    SetTextId(closeButton, TextId::CloseButton);
    closeButton->setAutoDefault(false);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &LicenceWindow::closeClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(licenceText, 1);
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);

    fillControls();
}

void LicenceWindow::fillControls()
{
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    setAccessibleName(windowTitle());
    licenceText->setAccessibleName(windowTitle());
    closeButton->setAccessibleName(closeButton->text().remove(QLatin1Char('&')));
    fixSizeToLayout();
    PaintHGradient(this, 32768, 65280);
    QString text;
    if (ReadTextFile(LicenceFilePath(), MaxLicenceFileBytes, text)) {
        licenceText->setPlainText(BreakLongLines(text, MaxShownLineChars));
    } else {
        // Shown before the viewer, so its owner is the window that opened it.
        ShowOkMessage(parentWidget(), ResString(TextId::LicenceFileMissing), ResString(TextId::FileMissingTitle));
        licenceText->setPlainText(ResString(TextId::FileMissingTitle));
    }
    setOpen(true);
}

void LicenceWindow::closeClicked()
{
    PlaySoundEffect(SoundEffect::Button);
    ShrinkAndClose(this);
}

// Only "&Close" shrinks the viewer; the close box, Esc and the main window's
// close unload it at once.
void LicenceWindow::closeEvent(QCloseEvent *event)
{
    if (!IsUnloading(this) && ClassifyCloseRequest(this) == CloseRequest::Run)
        CloseAtOnce(this);
    SecondaryWindow::closeEvent(event);
}

void LicenceWindow::closeFinished()
{
    setOpen(false);
}

void ShowEula(QWidget *owner)
{
    auto *viewer = new LicenceWindow(owner);
    viewer->placeBeside(owner);
    // Modal to the whole program, as the strip's clicks must wait; the caller does not.
    viewer->setWindowModality(Qt::ApplicationModal);
    viewer->show();
}

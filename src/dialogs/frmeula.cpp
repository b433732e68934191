/*
 * Shows the licence agreement in a fixed-size dialog with one scrolling text box and one button,
 * and keeps LicenceViewerOpen true while it is loaded. The constructor lays out both controls in
 * twips and then runs Load, which localises the form, names the controls for accessibility, paints
 * the background and fills the box from the licence file. If the file cannot be read, Load shows a
 * message first. The button leaves through PhaseOutForm, closeEvent sends other close requests to
 * UnloadWindow, and Unloaded clears the flag.
 */
#include "dialogs/frmeula.h"

#include "app/localise.h"
#include "app/programstate.h"
#include "app/stringtable.h"
#include "appearance/background.h"
#include "appearance/phaseout.h"
#include "appearance/topmost.h"
#include "dialogs/tips.h"
#include "settings/programpaths.h"
#include "settings/settingstable.h"
#include "sound/soundeffects.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

QString LicenceFilePath()
{
    // The folder is fixed below the program directory, while the file name is whatever string 165
    // of the string table holds.
    return ProgramDirectory() + QStringLiteral("/EULA/") + ResString(165);
}

FrmEULA::FrmEULA(QWidget *owner)
    : Form(owner, FixedDialogFlags)
{
    setObjectName(QStringLiteral("FrmEULA"));
    setProperty("tag", QStringLiteral("164"));
    setClientSizeTwips(7365, 4785);
    // The design's sizes were made for a small sans-serif face of 8.25 points.
    setFont(DesignFont(8.25));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("Lucida Sans Unicode")); // Qt picks a stand-in where it is missing
    font.setPointSizeF(8.25);
    Text1->setFont(font);
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(palette);
    // The 180-twip margin and 3930-twip height end the box at 4110 twips, which leaves the band
    // from 4200 for the button.
    placeTwips(Text1, 180, 180, 6990, 3930);

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setProperty("tag", QStringLiteral("110"));
    // Not auto-default, so the button does not become the dialog's default button when it takes
    // the focus.
    Command1->setAutoDefault(false);
    placeTwips(Command1, 2482, 4200, 2400, 510);
    connect(Command1, &QPushButton::clicked, this, &FrmEULA::Command1Click);

    // Load runs inside the constructor, so the text and captions are in place before ShowEula
    // places and runs the dialog.
    Load();
}

void FrmEULA::Load()
{
    SetTopMost(this, Settings().FrmMainOntop == 1);
    LocaliseForm(this);
    setAccessibleName(windowTitle());
    Text1->setAccessibleName(windowTitle());
    // The '&' mnemonic marker is dropped from the accessible name, so "&Close" is read as "Close".
    Command1->setAccessibleName(Command1->text().remove(QLatin1Char('&')));
    PaintHGradient(this, 32768, 65280);
    QString text;
    if (ReadTextFile(LicenceFilePath(), MaxLicenceFileBytes, text)) {
        Text1->setPlainText(BreakLongLines(text, MaxShownLineChars));
    } else {
        // Shown before the viewer, so its owner is the window that opened it.
        ShowOkMessage(parentWidget(), ResString(166), ResString(167));
        // The box repeats the message body of the popup instead of staying blank.
        Text1->setPlainText(ResString(167));
    }
    LicenceViewerOpen = true;
}

void FrmEULA::Command1Click()
{
    PlaySoundEffect(SoundButton);
    PhaseOutForm(0, this);
}

// Only "&Close" shrinks the viewer; the close box, Esc and the main window's
// close unload it at once.
void FrmEULA::closeEvent(QCloseEvent *event)
{
    // Only a request that is not already part of an unload, and that ClassifyCloseRequest rates as
    // Run, unloads the window here; the base class gets every event either way.
    if (!IsUnloading(this) && ClassifyCloseRequest(this) == CloseRequest::Run)
        UnloadWindow(this);
    Form::closeEvent(event);
}

void FrmEULA::Unloaded()
{
    // Clears the flag that Load set, so other code can tell that the viewer is gone.
    LicenceViewerOpen = false;
}

void ShowEula(QWidget *owner)
{
    auto *viewer = new FrmEULA(owner);
    // The dialog is placed before exec, so it appears beside the owner from its first frame.
    viewer->placeBeside(owner);
    viewer->exec();
}

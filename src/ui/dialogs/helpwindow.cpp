/*
 * Shows the help file in one window kept across calls by a static guarded pointer, which turns
 * null once the window closes and deletes itself, so the next call builds a new one. Each call
 * then loads the path, or a notice naming it, and brings the window forward and registers it.
 */
#include "ui/dialogs/helpwindow.h"
#include "model/base/diagnostics.h"
#include "model/settings/settingstable.h"
#include "model/text/stringtable.h"
#include "ui/common/openwindows.h"
#include "ui/common/secondarywindow.h"

#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

void ShowHelp(const QString &path, QWidget *owner)
{
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser(owner);
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("FrmHelp"));
        window->setWindowTitle(SettingsAppName + ResString(TextId::HelpTitleSuffix));
        window->setOpenExternalLinks(true);
        window->resize(640, 560);
        // Beside the strip, not over it, and inside the work area.
        PlaceBesideMainWindow(window, owner ? owner->window() : nullptr);
        // Escape closes it, as it closes every other window of the program.
        auto *escape = new QShortcut(QKeySequence::Cancel, window);
        QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
    }
    // A missing path or a folder is logged and shown as text, rather than passed to setSource.
    if (QFileInfo(path).isFile()) {
        window->setSource(QUrl::fromLocalFile(path));
    } else {
        qCWarning(lcData).noquote() << "The help file" << path << "is missing or is not a file";
        window->setPlainText(ResString(TextId::HelpFileMissingStart) + path + ResString(TextId::HelpFileMissingEnd));
    }
    window->show();
    window->raise();
    window->activateWindow();
    RegisterOpenWindow(window);
}

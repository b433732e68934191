/*
 * Checks that the program's dialogs show every piece of text whole in each of two languages. The
 * data function pairs each language with five window openers. Each row loads that language's
 * string table, opens and shows the window, and walks its visible controls through CutTexts.
 * CutTexts sends tab bars to CutTabs and every other control to CutOff; each returns one line for
 * each text found cut. For the options dialog, every tab page and every background style choice is
 * visited, so frames that take turns on a page are checked too. cleanup closes the secondary
 * windows, runs posted deletions and reloads the US English texts, so the next row starts from the
 * default language.
 */
#include "recordingplayer.h"
#include "testsupport.h"

#include "model/text/stringtable.h"
#include "platform/sound/soundeffects.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/licencewindow.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/common/shrinkingclose.h"
#include "ui/dialogs/splashwindow.h"
#include "ui/dialogs/tipwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <functional>

namespace {

// Formats one failure line as the control's object name, the quoted text and the reason, for
// example `name "Cancel": elided`.
QString Describe(const QWidget *control, const QString &text, const QString &why)
{
    return QStringLiteral("%1 \"%2\": %3").arg(control->objectName(), text, why);
}

// What of a control's text does not show whole: a size hint larger than the
// control, a word-wrapped label too short for its lines or too narrow for its
// longest word, an elided text, or a part hidden by the control's parents.
QStringList CutOff(const QWidget *control)
{
    QString text;
    const auto *label = qobject_cast<const QLabel *>(control);
    if (label)
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        text = button->text();
    else if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        text = frame->title();
    // Only labels, buttons and group boxes yield a text; any other control, or one with an empty
    // text, adds nothing.
    if (text.isEmpty())
        return {};
    QStringList cut;
    const QSize size = control->size();
    // A wrapping label's size hint does not describe its width, so it is judged by the height its
    // lines need at its real width. For example, on a label 100 wide and 20 high, a
    // heightForWidth(100) of 36 is reported. A minimum width hint above the label's width is
    // reported as a word that cannot fit.
    if (label && label->wordWrap()) {
        if (label->heightForWidth(size.width()) > size.height())
            cut << Describe(control, text, QStringLiteral("its lines need more height"));
        if (label->minimumSizeHint().width() > size.width())
            cut << Describe(control, text, QStringLiteral("a word is wider than the label"));
    } else {
        // Any other control must get its whole size hint: a hint of 120x24 on a control of 100x24
        // gives "needs 120x24, has 100x24".
        const QSize hint = control->sizeHint();
        if (hint.width() > size.width() || hint.height() > size.height())
            cut << Describe(control, text,
                            QStringLiteral("needs %1x%2, has %3x%4")
                                .arg(hint.width())
                                .arg(hint.height())
                                .arg(size.width())
                                .arg(size.height()));
    }
    // U+2026 is the ellipsis character. Any text containing it is reported, whether the ellipsis
    // was added by eliding or stands in the text itself.
    if (text.contains(QChar(0x2026)))
        cut << Describe(control, text, QStringLiteral("elided"));
    // visibleRegion is in the control's own coordinates, so a parent clipping any edge makes its
    // bounding rectangle differ from rect().
    if (control->visibleRegion().boundingRect() != control->rect())
        cut << Describe(control, text, QStringLiteral("hidden in part by its parents"));
    return cut;
}

QStringList CutTabs(const QTabBar *tabs)
{
    QStringList cut;
    for (int i = 0; i < tabs->count(); ++i) {
        QString text = tabs->tabText(i);
        // The '&' mnemonic markers are not drawn, so they are removed before measuring, and
        // "&General" is measured as "General". remove() changes the local copy, so the failure
        // line shows the stripped text.
        const int needed = tabs->fontMetrics().horizontalAdvance(text.remove(QLatin1Char('&')));
        const QRect at = tabs->tabRect(i);
        // A tab is cut when its rectangle is narrower than its text or when its right edge reaches
        // past the bar's width.
        if (at.width() < needed || at.right() >= tabs->width())
            cut << Describe(tabs, text, QStringLiteral("tab %1 is cut").arg(i));
    }
    // The bar as a whole is also reported, with an empty text, when its hint wants more width than
    // it has.
    if (tabs->sizeHint().width() > tabs->width())
        cut << Describe(tabs, {}, QStringLiteral("the tabs need more width"));
    return cut;
}

// Every text of the window as shown now: its visible labels, buttons, frames and tabs.
QStringList CutTexts(const QWidget *window)
{
    QStringList cut;
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (const QWidget *control : controls) {
        // Hidden controls, such as those on other tab pages, are skipped; they are checked on the
        // pass where their page is shown.
        if (!control->isVisible())
            continue;
        if (const auto *tabs = qobject_cast<const QTabBar *>(control))
            cut << CutTabs(tabs);
        else
            cut << CutOff(control);
    }
    return cut;
}

} // namespace

using Opener = std::function<QWidget *()>;
// Registers the opener type so a std::function can sit in a test data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Opener)

class TestDialogTexts : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;

private slots:
    void initTestCase()
    {
        SetWavePlayer(&m_player);
        // Message boxes are replaced with a no-op, so nothing modal stops a row.
        SetMessageBoxForTesting([](QWidget *, const QString &, const QString &) {});
    }

    void init()
    {
        StartFromFirstRun();
        SetSetting(&SettingValues::ShrinkWindow, 0);
    }

    void cleanup()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // Only top-level windows that are SecondaryWindows are closed here.
            if (qobject_cast<SecondaryWindow *>(window))
                CloseAtOnce(window);
        }
        // Posted deletions run now, so windows closed above are destroyed before the next row
        // looks at the top-level widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Restores the default texts whatever language the row loaded.
        QVERIFY(LoadStringTableFor(QLocale(QLocale::English, QLocale::UnitedStates)));
    }

    void everyTextShowsWhole_data()
    {
        QTest::addColumn<QLocale>("language");
        QTest::addColumn<Opener>("opener");
        const QList<QPair<const char *, Opener>> windows{
            {"options",
             [] {
                 auto *dialog = new OptionsDialog(nullptr);
                 // The controls are filled before the dialog is returned, so their texts are in
                 // place when measured.
                 dialog->fillControls();
                 return dialog;
             }},
            {"about", [] { return new AboutBox; }},
            {"tip", [] { return new TipWindow; }},
            {"licence", [] { return new LicenceWindow; }},
            {"splash", [] { return ShowSplash(true); }},
        };
        // Two languages times five windows give ten rows, tagged for example "de_DE about".
        for (const QLocale &language :
             {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
            for (const auto &[name, opener] : windows)
                QTest::addRow("%s %s", qPrintable(language.name()), name) << language << opener;
        }
    }
    void everyTextShowsWhole()
    {
        QFETCH(QLocale, language);
        QFETCH(Opener, opener);
        // The table is loaded before the window is built, so the window takes its texts from that
        // language.
        QVERIFY(LoadStringTableFor(language));
        QWidget *window = opener();
        window->show();
        // Waiting for exposure lets layouts settle, so the sizes compared are the real ones.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList cut;
        // Every page of a tab control, and on each page every one of the frames that take turns.
        if (auto *options = qobject_cast<OptionsDialog *>(window)) {
            // With P pages and S style buttons, CutTexts runs P×S times. Controls seen on several
            // passes would repeat their lines, which removeDuplicates drops afterwards.
            for (int page = 0; page < options->tabs->count(); ++page) {
                options->tabs->setCurrentIndex(page);
                for (QRadioButton *style : options->backgroundStyleOptions) {
                    style->click();
                    cut << CutTexts(window);
                }
            }
        } else {
            cut << CutTexts(window);
        }
        cut.removeDuplicates();
        // The failure message lists each cut text on its own line.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestDialogTexts)
#include "tst_dialogtexts.moc"

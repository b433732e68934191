#include "ui/common/localise.h"
#include "model/text/stringtable.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <cmath>

namespace {

std::optional<QString> TextOfWhole(const QString &text)
{
    const std::optional<int> id = WholeNumber(text);
    return id ? LookupString(*id) : std::nullopt;
}

std::optional<QString> TextOfLeading(const QString &text)
{
    const double n = std::nearbyint(LeadingNumber(text));
    if (!(n > 0) || n > 65535)
        return std::nullopt;
    return LookupString(static_cast<int>(n));
}

QString Tag(const QObject *object)
{
    return object->property("tag").toString();
}

bool SetCaption(QObject *object, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        button->setText(text);
        return true;
    }
    if (auto *frame = qobject_cast<QGroupBox *>(object)) {
        frame->setTitle(text);
        return true;
    }
    return false;
}

void LocaliseControl(QObject *control)
{
    if (auto *label = qobject_cast<QLabel *>(control)) {
        if (auto text = TextOfWhole(Tag(label)))
            label->setText(*text);
    } else if (auto *menu = qobject_cast<QMenu *>(control)) {
        if (auto text = TextOfWhole(menu->title()))
            menu->setTitle(*text);
    } else if (auto *action = qobject_cast<QAction *>(control)) {
        if (auto text = TextOfWhole(action->text()))
            action->setText(*text);
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        if (auto text = TextOfWhole(Tag(check)))
            check->setText(*text);
    } else if (auto *line = qobject_cast<QLineEdit *>(control)) {
        if (auto text = TextOfWhole(Tag(line)))
            line->setText(*text);
    } else if (auto *edit = qobject_cast<QTextEdit *>(control)) {
        if (auto text = TextOfWhole(Tag(edit)))
            edit->setPlainText(*text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        if (auto text = TextOfWhole(Tag(plain)))
            plain->setPlainText(*text);
    } else if (auto *tabs = qobject_cast<QTabBar *>(control)) {
        // Each tab keeps its caption's id in its data, as a control does in its tag.
        for (int i = 0; i < tabs->count(); ++i) {
            if (auto text = TextOfWhole(tabs->tabData(i).toString()))
                tabs->setTabText(i, *text);
            if (auto tip = TextOfWhole(tabs->tabToolTip(i)))
                tabs->setTabToolTip(i, *tip);
        }
    } else if (auto *widget = qobject_cast<QWidget *>(control)) {
        if (auto text = TextOfLeading(Tag(widget)))
            SetCaption(widget, *text);
        if (auto tip = TextOfLeading(widget->toolTip()))
            widget->setToolTip(*tip);
    }
}

// Pre-order, in creation order: the order in which the window's controls were made.
void Walk(QObject *parent)
{
    const QObjectList children = parent->children();
    for (QObject *child : children) {
        if (child->isWidgetType() && static_cast<QWidget *>(child)->isWindow() && !qobject_cast<QMenu *>(child))
            continue; // another window, localised by itself
        LocaliseControl(child);
        Walk(child);
    }
}

} // namespace

void LocaliseForm(QWidget *form)
{
    if (auto caption = TextOfWhole(Tag(form)))
        form->setWindowTitle(*caption);
    Walk(form);
}

void SetTextId(QObject *control, TextId id)
{
    control->setProperty("tag", QString::number(static_cast<int>(id)));
}

int AddLocalisedTab(QTabWidget *tabs, QWidget *page, TextId caption)
{
    const int index = tabs->addTab(page, QString());
    // The tab keeps its caption's id in its data, as a control does in its tag.
    tabs->tabBar()->setTabData(index, QString::number(static_cast<int>(caption)));
    return index;
}

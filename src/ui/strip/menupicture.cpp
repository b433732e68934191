#include "ui/strip/menupicture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>

namespace {

// A push button with its press action, instead of the bare widget (a "filler").
class AccessibleMenuPicture : public QAccessibleWidget {
public:
    explicit AccessibleMenuPicture(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    // The press first: screen readers take the first action as the default one.
    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

    void doAction(const QString &name) override
    {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // After the screen reader's call has returned: the menu takes the keyboard.
        auto *picture = static_cast<MenuPicture *>(widget());
        QMetaObject::invokeMethod(picture, &MenuPicture::press, Qt::QueuedConnection);
    }

    // Reached by the strip's keyboard, which moves the focus itself.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        return s;
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction())
            return {QStringLiteral("Space"), QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

QAccessibleInterface *MenuPictureFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("MenuPicture") && object && object->isWidgetType())
        return new AccessibleMenuPicture(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

MenuPicture::MenuPicture(QWidget *parent)
    : CardImage(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(MenuPictureFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Like the cards, no focus policy: the strip's keyboard brings the focus here
    // by Tab, in reading order, and neither a click nor the window's activation does.
    setCursor(Qt::PointingHandCursor);
    connect(this, &CardImage::released, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            emit menuRequested(false);
    });
}

void MenuPicture::press()
{
    emit menuRequested(true);
}

void MenuPicture::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier && !event->isAutoRepeat()) {
            press();
            return;
        }
        break;
    default:
        break;
    }
    CardImage::keyPressEvent(event);
}

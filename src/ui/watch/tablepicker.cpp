/*
 * Runs a full-screen picker over still captures of every screen: the user first picks a game
 * window (hover and click, or Tab, Shift+Tab and Return), then drags out a trick area inside it or
 * accepts a default one. Window places and drag rectangles are kept in the server's pixels;
 * pointer converts events into them and local converts them back to this widget's coordinates for
 * painting. m_hover and m_chosen decide what say and paintEvent show and which stage the mouse and
 * keys act on. take clips the area to the window, drops anything under SmallestArea, emits picked
 * and closes; Escape emits cancelled.
 */
#include "ui/watch/tablepicker.h"
#include "platform/desktop/screens.h"

#include "model/text/stringtable.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {
// Smaller than this is no trick area: a slip of the mouse.
constexpr int SmallestArea = 24;
} // namespace

TablePicker::TablePicker(QList<GameWindow> windows)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_windows(std::move(windows))
{
    setObjectName(QStringLiteral("tablePicker"));
    // Every close path deletes the widget, so picked and cancelled are the last moments its
    // pointer is valid.
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
    // Move events without a button held are what drive the hover highlight.
    setMouseTracking(true);
    // Strong focus lets keys reach keyPressEvent and Tab reach focusNextPrevChild.
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(ResString(TextId::WatchTitle));
}

void TablePicker::start()
{
    // A still picture: the user picks from what was on the screens as the command began.
    QRect all;
    // The geometry union covers every screen: two 1920x1080 screens side by side give 0,0
    // 3840x1080.
    for (QScreen *screen : QGuiApplication::screens()) {
        m_screens.append({screen->geometry(), screen->grabWindow(0)});
        all |= screen->geometry();
    }
    setGeometry(all);
    // The first window starts hovered so Return can choose without the mouse.
    if (!m_windows.isEmpty())
        m_hover = 0;
    say();
    // showFullScreen covers one screen only, so with several the widget is shown over the union
    // geometry set above.
    if (QGuiApplication::screens().size() == 1)
        showFullScreen();
    else
        show(); // across all of them
    raise();
    activateWindow();
    setFocus();
}

// The server's pixels in this window's own coordinates.
QRect TablePicker::local(const QRect &global) const
{
    const QPointF topLeft = LogicalFromNative(global.topLeft());
    // The far corner is built from top-left plus size, not QRect::bottomRight, which is one pixel
    // short: a 100x100 rect at 0,0 gives 100,100, which at scale 2 becomes a 50x50 logical rect.
    const QPointF bottomRight = LogicalFromNative(QPointF(global.topLeft()) + QPointF(global.width(), global.height()));
    // Logical global coordinates become widget coordinates by removing the widget's own top-left.
    return QRectF(topLeft, bottomRight).toRect().translated(-geometry().topLeft());
}

// Where the event was in the server's pixels: Qt's coordinates are the server's
// divided by the scale of the screen they are on.
QPoint TablePicker::pointer(const QMouseEvent *event) const
{
    return NativeFromLogical(event->globalPosition()).toPoint();
}

int TablePicker::windowAt(QPoint global) const
{
    // The first matching place wins, so where windows overlap the earlier one in the list is
    // taken; -1 means none.
    for (int i = 0; i < m_windows.size(); ++i)
        if (m_windows[i].place.contains(global))
            return i;
    return -1;
}

void TablePicker::say()
{
    const QString text = ResString(m_chosen < 0 ? TextId::WatchPickWindow : TextId::WatchPickArea);
    const QString window = m_chosen >= 0 ? m_windows[m_chosen].title : m_hover >= 0 ? m_windows[m_hover].title : QString();
    // The accessible name prefixes the window title, as "Title: prompt"; the tool tip holds the
    // bare prompt, which paintEvent also draws.
    setAccessibleName(window.isEmpty() ? text : window + QStringLiteral(": ") + text);
    setToolTip(text);
    update();
}

void TablePicker::choose(int index)
{
    // A click on no window, or Return with nothing hovered, leaves the picker waiting for a
    // window.
    if (index < 0)
        return;
    m_chosen = index;
    m_hover = index;
    say();
}

void TablePicker::take(const QRect &global)
{
    const GameWindow window = m_windows[m_chosen];
    // A window at 1000,200 sized 800x600 and a drag from 1100,300 to 1400,500 give a 301x201 area,
    // emitted as 100,100 in the window's own coordinates.
    const QRect area = global.normalized() & window.place;
    // A too-small area is ignored and the picker stays open for another drag.
    if (area.width() < SmallestArea || area.height() < SmallestArea)
        return;
    // The signal is sent before close, which deletes the widget.
    emit picked(window, area.translated(-window.place.topLeft()));
    close();
}

void TablePicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (const auto &[place, picture] : std::as_const(m_screens))
        p.drawPixmap(place.translated(-geometry().topLeft()), picture);
    // Every screen picture is drawn, then dimmed with translucent black.
    p.fillRect(rect(), QColor(0, 0, 0, 90));
    const int shown = m_chosen >= 0 ? m_chosen : m_hover;
    if (shown >= 0) {
        const QRect window = local(m_windows[shown].place);
        p.save();
        // Redrawing the pictures clipped to the window shows it undimmed; the frame is inset so
        // the 3-pixel pen stays inside it.
        p.setClipRect(window);
        for (const auto &[place, picture] : std::as_const(m_screens))
            p.drawPixmap(place.translated(-geometry().topLeft()), picture);
        p.restore();
        p.setPen(QPen(QColor(255, 200, 0), 3));
        p.drawRect(window.adjusted(1, 1, -2, -2));
    }
    // The drag rectangle is drawn only once a window is chosen.
    if (m_chosen >= 0 && m_drag.isValid()) {
        p.setPen(QPen(Qt::white, 2, Qt::DashLine));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRect(local(m_drag.normalized()));
    }
    // What to do, at the top in a box of its own.
    const QString text = toolTip();
    QFont font = p.font();
    font.setPixelSize(16);
    p.setFont(font);
    // The prompt is measured word-wrapped within the width less 40-pixel margins, then padded by
    // 12 across and 8 down.
    const QRect box = p.fontMetrics().boundingRect(rect().adjusted(40, 20, -40, 0), Qt::TextWordWrap, text).adjusted(-12, -8, 12, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20, 220));
    p.drawRoundedRect(box, 6, 6);
    p.setPen(Qt::white);
    p.drawText(box.adjusted(12, 8, -12, -8), Qt::TextWordWrap, text);
}

void TablePicker::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = pointer(event);
    if (m_chosen < 0) {
        const int hover = windowAt(global);
        // say runs only when the hovered window changes, not on every move.
        if (hover != m_hover) {
            m_hover = hover;
            say();
        }
    } else if (m_dragging) {
        m_drag = QRect(m_dragFrom, global);
        update();
    }
}

void TablePicker::mousePressEvent(QMouseEvent *event)
{
    // Before a window is chosen, presses do nothing; the choice is made on release.
    if (m_chosen >= 0 && event->button() == Qt::LeftButton) {
        m_dragFrom = pointer(event);
        m_drag = QRect(m_dragFrom, QSize(1, 1));
        m_dragging = true;
    }
}

void TablePicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint global = pointer(event);
    if (m_chosen < 0) {
        choose(windowAt(global));
        return;
    }
    if (m_dragging) {
        m_dragging = false;
        // take decides whether the drag counts; a rejected drag just ends and another can begin.
        take(QRect(m_dragFrom, global));
        update();
    }
}

void TablePicker::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        emit cancelled();
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_chosen < 0) {
            choose(m_hover);
        } else {
            // The middle half of the window, where most games lay their tricks.
            const QRect window = m_windows[m_chosen].place;
            // A window 800x600 at 1000,200 gives 1200,350 sized 400x300; it still passes through
            // take, so SmallestArea applies.
            take(QRect(window.x() + window.width() / 4, window.y() + window.height() / 4, window.width() / 2,
                       window.height() / 2));
        }
        return;
    default:
        // Other keys go to the base class.
        QWidget::keyPressEvent(event);
    }
}

// Tab and Shift+Tab go from window to window while one is to be chosen.
bool TablePicker::focusNextPrevChild(bool next)
{
    // Returning true in every case keeps Qt from moving focus; once a window is chosen, Tab does
    // nothing.
    if (m_chosen >= 0 || m_windows.isEmpty())
        return true;
    const int count = int(m_windows.size());
    // Adding count - 1 steps back: with 3 windows, Shift+Tab from 0 gives 2 and Tab from 2 gives
    // 0; no hover counts as 0, so Tab then gives 1.
    m_hover = ((m_hover < 0 ? 0 : m_hover) + (next ? 1 : count - 1)) % count;
    say();
    return true;
}

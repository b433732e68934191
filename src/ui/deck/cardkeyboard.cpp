/*
 * Drives the card strip from the keyboard. One event filter, installed on the strip, on each card
 * image and on the menu pictures, turns keys into signals. F10, Shift+F10, the Menu key and a lone
 * tap of Alt emit menuKeyed. Letters and digits go to m_entry, whose pending code shows in a plate
 * label near the strip's top. Space on a focused card, or a code that m_entry turns into a card of
 * the current deck, emits cardKeyed, and Shift chooses the right button. Tab and the arrows move
 * the focus among cards and menu pictures by their grid cells in the chosen layout.
 */
#include "ui/deck/cardkeyboard.h"
#include "ui/pictures/platelabel.h"

#include "model/layout/cardlayout.h"
#include "model/settings/settingstable.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/decklayout.h"
#include "ui/deck/deckview.h"

#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {

// The picture's cell in the chosen layout, or (-1, -1) when the layout gives none.
QPoint CellOf(CardId card, int deck)
{
    return PictureCell(GridShape{ChosenLayout(), false, deck}, PictureGroupOf(card.group), card.rank)
        .value_or(QPoint(-1, -1));
}

// The deck's cards and the two menu pictures row by row, as the current layout shows them.
QList<QWidget *> InLayoutOrder(const DeckView &view, const std::array<QWidget *, 2> &menuPictures)
{
    const int deck = view.deck();
    QList<std::pair<QPoint, QWidget *>> stops;
    for (CardId card : AllCards())
        if (InDeck(card, deck))
            stops.append({CellOf(card, deck), view.card(card)});
    const GridShape shape{ChosenLayout(), false, deck};
    for (int i = 0; i < int(menuPictures.size()); ++i)
        if (menuPictures[i])
            stops.append({PictureCell(shape, PictureGroup::MenuPictures, i).value_or(QPoint(-1, -1)), menuPictures[i]});
    // Sorts by row, then by column. Stops in the same cell keep their order: cards in AllCards
    // order, then the menu pictures.
    std::stable_sort(stops.begin(), stops.end(), [](const auto &a, const auto &b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    QList<QWidget *> widgets;
    for (const auto &stop : stops)
        widgets.append(stop.second);
    return widgets;
}

// The character a key stands for in a card code; letters and digits only, whatever Shift makes of them.
std::optional<QChar> CodeCharacter(const QKeyEvent *event)
{
    // Qt's letter and digit key codes run in order, so Key_C gives 'A' + 2 = 'C'. A shifted digit
    // that reports another key gives nothing.
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(u'A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar(u'0' + (key - Qt::Key_0));
    return std::nullopt;
}

} // namespace

CardKeyboard::CardKeyboard(QWidget *strip, DeckView &deck, std::array<QWidget *, 2> menuPictures)
    : QObject(strip)
    , m_strip(strip)
    , m_deck(deck)
    , m_menuPictures(menuPictures)
    , m_overlay(new PlateLabel(strip, {Qt::black, QColor(255, 255, 224, 230), Qt::black, QMargins(7, 3, 7, 3), true}))
{
    m_overlay->setObjectName(QStringLiteral("typedCode"));
    m_overlay->hide();
    // StrongFocus lets the strip itself take the focus and so receive keys while no card has it.
    strip->setFocusPolicy(Qt::StrongFocus);
    strip->installEventFilter(this);
    // Cards take the focus from the keys only: a click leaves no frame behind.
    deck.forEachCard([this](CardGroup, int, CardImage *image) { image->installEventFilter(this); });
    for (QWidget *picture : m_menuPictures)
        if (picture)
            picture->installEventFilter(this);
}

bool CardKeyboard::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a fresh Alt press with no modifier but Alt or keypad arms the lone-Alt menu. Any
        // other fresh press disarms it, so Alt+X opens nothing, while Alt's own auto-repeat leaves
        // it armed.
        if (!key->isAutoRepeat())
            m_altAlone = key->key() == Qt::Key_Alt && !(key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier));
        // The keyPressed result decides whether the filter eats the event.
        return keyPressed(key);
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only the release of an armed Alt is eaten. It opens the main menu, as F10 does.
        if (key->key() != Qt::Key_Alt || key->isAutoRepeat() || !m_altAlone)
            return false;
        m_altAlone = false;
        emit menuKeyed(0);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
        // Alt with a click moves windows on many desktops; that Alt opens nothing.
        m_altAlone = false;
        return false;
    default:
        return false;
    }
}

// The menu keys of every Qt program: F10 for the main menu, Shift+F10 and
// the Menu key for the menu of the thing in hand, here the cards.
bool CardKeyboard::menuKey(QKeyEvent *event)
{
    // The keypad modifier is ignored, so keypad keys count like the others.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    int menu = -1;
    if (event->key() == Qt::Key_F10 && modifiers == Qt::NoModifier)
        menu = 0;
    else if (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)
        menu = 1;
    else if (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        menu = 1;
    if (menu < 0)
        return false;
    // A menu opening drops any half-typed code and hides its plate.
    m_entry.clear();
    showPending();
    emit menuKeyed(menu);
    return true;
}

bool CardKeyboard::keyPressed(QKeyEvent *event)
{
    if (menuKey(event))
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Alt here also means a lone Alt press, which thereby reaches the armed state above without
    // being eaten.
    if (modifiers & ~Qt::ShiftModifier)
        return false; // Ctrl and Alt keys are the shortcuts'
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
        // Without a pending code the key is passed on unchanged.
        if (m_entry.pending().isEmpty())
            return false;
        m_entry.clear();
        showPending();
        return true;
    case Qt::Key_Tab:
        // Tab and Backtab are taken from Qt's focus chain, so the focus wraps through cards and
        // menu pictures in layout order only.
        stepFocus(1);
        return true;
    case Qt::Key_Backtab:
        stepFocus(-1);
        return true;
    case Qt::Key_Left:
        moveFocus(-1, 0);
        return true;
    case Qt::Key_Right:
        moveFocus(1, 0);
        return true;
    case Qt::Key_Up:
        moveFocus(0, -1);
        return true;
    case Qt::Key_Down:
        moveFocus(0, 1);
        return true;
    case Qt::Key_Space:
        if (const std::optional<CardId> card = focusedCard()) {
            // Space on a focused card acts like a click: left, or right with Shift.
            emit cardKeyed(*card, shift ? Qt::RightButton : Qt::LeftButton);
            return true;
        }
        // A menu picture presses itself.
        return false;
    default:
        break;
    }
    // Keys that are neither handled above nor code characters pass on.
    if (const std::optional<QChar> key = CodeCharacter(event))
        return typed(*key, shift);
    return false;
}

bool CardKeyboard::typed(QChar key, bool shift)
{
    const std::optional<CardId> card = m_entry.type(key);
    showPending();
    // A card out of the game is no card.
    if (card && InDeck(*card, m_deck.deck()))
        emit cardKeyed(*card, shift ? Qt::RightButton : Qt::LeftButton);
    // Every code character is eaten, whether or not it completes a card.
    return true;
}

void CardKeyboard::showPending()
{
    showCode(m_entry.pending());
}

void CardKeyboard::showCode(const QString &code)
{
    const QString pending = code.toUpper();
    if (pending.isEmpty()) {
        if (m_overlay->isVisible()) {
            // The cards under the box are drawn whole again, as they were before it came.
            const QRect covered = m_overlay->geometry();
            m_overlay->hide();
            m_deck.forEachCard([&covered](CardGroup, int, CardImage *card) {
                if (card->geometry().intersects(covered))
                    card->update();
            });
        }
        return;
    }
    m_overlay->setText(pending);
    m_overlay->show();
    // Sized after the new text so the plate fits it, then placed. For example, a 60-pixel plate on
    // an 800 by 400 strip goes to (370, 10).
    m_overlay->adjustSize();
    // Centred near the top, where no card is hidden for long.
    m_overlay->move((m_strip->width() - m_overlay->width()) / 2, m_strip->height() / 40);
    m_overlay->raise();
}

std::optional<CardId> CardKeyboard::focusedCard() const
{
    // nullopt while the focus is on the strip or a menu picture.
    for (CardId card : AllCards())
        if (m_deck.card(card)->hasFocus())
            return card;
    return std::nullopt;
}

QWidget *CardKeyboard::focusedStop() const
{
    for (QWidget *picture : m_menuPictures)
        if (picture && picture->hasFocus())
            return picture;
    const std::optional<CardId> card = focusedCard();
    return card ? m_deck.card(*card) : nullptr;
}

void CardKeyboard::stepFocus(int step)
{
    const QList<QWidget *> order = InLayoutOrder(m_deck, m_menuPictures);
    QWidget *current = focusedStop();
    // Wraps at both ends. With 10 stops, a step of 1 from index 9 gives 10 % 10 = 0, and a step of
    // -1 from index 0 gives (-1 + 10) % 10 = 9. Without a current stop, the first or the last stop
    // is chosen.
    qsizetype index = current ? order.indexOf(current) + step : (step > 0 ? 0 : order.size() - 1);
    index = (index + order.size()) % order.size();
    order.at(index)->setFocus(Qt::TabFocusReason);
}

// To the nearest card or menu picture in the direction, along the row or the column.
void CardKeyboard::moveFocus(int dx, int dy)
{
    QWidget *current = focusedStop();
    if (!current) {
        // With nothing focused, an arrow focuses the first stop in layout order.
        stepFocus(1);
        return;
    }
    const int deck = m_deck.deck();
    const GridShape shape{ChosenLayout(), false, deck};
    const auto cellOf = [this, deck, &shape](QWidget *stop) {
        for (int i = 0; i < int(m_menuPictures.size()); ++i)
            if (stop == m_menuPictures[i])
                return PictureCell(shape, PictureGroup::MenuPictures, i).value_or(QPoint(-1, -1));
        for (CardId card : AllCards())
            if (m_deck.card(card) == stop)
                return CellOf(card, deck);
        return QPoint(-1, -1);
    };
    const QPoint from = cellOf(current);
    QWidget *best = nullptr;
    int bestDistance = 0;
    for (QWidget *stop : InLayoutOrder(m_deck, m_menuPictures)) {
        const QPoint d = cellOf(stop) - from;
        // Only stops in the same row, for a horizontal move, or the same column, for a vertical
        // one, on the step's side count. From (2,1) moving right, (4,1) at distance 2 beats (5,1)
        // at 3, and (3,2) is skipped.
        const bool along = dx != 0 ? (d.y() == 0 && d.x() * dx > 0) : (d.x() == 0 && d.y() * dy > 0);
        const int distance = std::abs(d.x()) + std::abs(d.y());
        // The strict < keeps the earlier stop in layout order on a tie.
        if (along && (!best || distance < bestDistance)) {
            best = stop;
            bestDistance = distance;
        }
    }
    // Nothing in that direction leaves the focus where it is; arrows do not wrap.
    if (best)
        best->setFocus(Qt::OtherFocusReason);
}

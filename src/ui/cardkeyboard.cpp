#include "ui/cardkeyboard.h"
#include "ui/platelabel.h"

#include "model/cardlayout.h"
#include "model/settingstable.h"
#include "ui/cardimage.h"
#include "ui/deckview.h"

#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {

QPoint CellOf(CardId card, int deck)
{
    return PictureCell(GridShape{Settings().CardLayout, false, deck}, PictureGroupOf(card.group), card.rank)
        .value_or(QPoint(-1, -1));
}

// The deck's cards row by row, as the current layout shows them.
QList<CardId> CardsInLayoutOrder(int deck)
{
    QList<CardId> cards;
    for (CardId card : AllCards())
        if (InDeck(card, deck))
            cards.append(card);
    std::stable_sort(cards.begin(), cards.end(), [deck](CardId a, CardId b) {
        const QPoint ca = CellOf(a, deck), cb = CellOf(b, deck);
        return ca.y() != cb.y() ? ca.y() < cb.y() : ca.x() < cb.x();
    });
    return cards;
}

// The character a key stands for in a card code; letters and digits only, whatever Shift makes of them.
std::optional<QChar> CodeCharacter(const QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(u'A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar(u'0' + (key - Qt::Key_0));
    return std::nullopt;
}

} // namespace

CardKeyboard::CardKeyboard(QWidget *strip, DeckView &deck)
    : QObject(strip)
    , m_strip(strip)
    , m_deck(deck)
    , m_overlay(new PlateLabel(strip, {Qt::black, QColor(255, 255, 224, 230), Qt::black, QMargins(7, 3, 7, 3), true}))
{
    m_overlay->setObjectName(QStringLiteral("typedCode"));
    m_overlay->hide();
    strip->setFocusPolicy(Qt::StrongFocus);
    strip->installEventFilter(this);
    // Cards take the focus from the keys only: a click leaves no frame behind.
    deck.forEachCard([this](CardGroup, int, CardImage *image) { image->installEventFilter(this); });
}

bool CardKeyboard::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return keyPressed(static_cast<QKeyEvent *>(event));
    return false;
}

bool CardKeyboard::keyPressed(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (modifiers & ~Qt::ShiftModifier)
        return false; // Ctrl and Alt keys are the shortcuts'
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
        if (m_entry.pending().isEmpty())
            return false;
        m_entry.clear();
        showPending();
        return true;
    case Qt::Key_Tab:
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
        if (const std::optional<CardId> card = focusedCard())
            emit cardKeyed(*card, shift ? Qt::RightButton : Qt::LeftButton);
        return true;
    default:
        break;
    }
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
    return true;
}

void CardKeyboard::showPending()
{
    const QString pending = m_entry.pending().toUpper();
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
    m_overlay->adjustSize();
    // Centred near the top, where no card is hidden for long.
    m_overlay->move((m_strip->width() - m_overlay->width()) / 2, m_strip->height() / 40);
    m_overlay->raise();
}

std::optional<CardId> CardKeyboard::focusedCard() const
{
    for (CardId card : AllCards())
        if (m_deck.card(card)->hasFocus())
            return card;
    return std::nullopt;
}

void CardKeyboard::stepFocus(int step)
{
    const QList<CardId> order = CardsInLayoutOrder(m_deck.deck());
    const std::optional<CardId> current = focusedCard();
    qsizetype index = current ? order.indexOf(*current) + step : (step > 0 ? 0 : order.size() - 1);
    index = (index + order.size()) % order.size();
    m_deck.card(order.at(index))->setFocus(Qt::TabFocusReason);
}

// To the nearest card in the direction, along the row or the column.
void CardKeyboard::moveFocus(int dx, int dy)
{
    const std::optional<CardId> current = focusedCard();
    if (!current) {
        stepFocus(1);
        return;
    }
    const int deck = m_deck.deck();
    const QPoint from = CellOf(*current, deck);
    std::optional<CardId> best;
    int bestDistance = 0;
    for (CardId card : CardsInLayoutOrder(deck)) {
        const QPoint cell = CellOf(card, deck);
        const QPoint d = cell - from;
        const bool along = dx != 0 ? (d.y() == 0 && d.x() * dx > 0) : (d.x() == 0 && d.y() * dy > 0);
        const int distance = std::abs(d.x()) + std::abs(d.y());
        if (along && (!best || distance < bestDistance)) {
            best = card;
            bestDistance = distance;
        }
    }
    if (best)
        m_deck.card(*best)->setFocus(Qt::OtherFocusReason);
}

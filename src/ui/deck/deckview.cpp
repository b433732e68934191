#include "ui/deck/deckview.h"
#include "model/games/playtexts.h"
#include "model/text/stringtable.h"
#include "ui/deck/cardimage.h"
#include "ui/pictures/picturesets.h"

std::optional<CardAction> CardActionFor(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return CardAction::Clear;
    if (button == Qt::RightButton)
        return CardAction::Mark;
    return std::nullopt;
}

DeckView::DeckView(QWidget *window, const CardTracker &cards)
    : QObject(window)
    , m_cards(cards)
{
    for (CardId id : AllCards()) {
        auto *image = new CardImage(window);
        image->setObjectName(QStringLiteral("%1(%2)").arg(GroupName(id.group)).arg(id.rank));
        image->resize(36, 29);
        // Shown, and named, once the window is (see nameCards).
        image->hide();
        connect(image, &CardImage::released, this,
                [this, id](Qt::MouseButton button) { emit cardReleased(id, button); });
        m_images[static_cast<int>(id.group)][id.rank] = image;
    }
    connect(&cards, &CardTracker::cardChanged, this, &DeckView::showState);
    // A game with another number of copies shows every face anew; before the
    // strip is shown, its first faces and names come with it (refreshFaces, nameCards).
    connect(&cards, &CardTracker::deckChanged, this, [this] {
        if (!m_named)
            return;
        for (CardId id : AllCards())
            showState(id, m_cards.state(id));
    });
    connect(&cards, &CardTracker::handChanged, this, &DeckView::followHolders);
    connect(&cards, &CardTracker::marksChanged, this, &DeckView::followHolders);
}

void DeckView::showHolders(bool shown)
{
    if (shown == m_holders)
        return;
    m_holders = shown;
    followHolders();
}

// The seat's name that surely holds the card, when shown; none otherwise.
QString DeckView::holderOf(CardId id) const
{
    if (!m_holders || !m_cards.inGame() || m_cards.state(id) == CardState::Cleared)
        return {};
    return SeatName(m_cards.hand().game, m_cards.holdings().holder(id));
}

// A play or a mark can settle any card's holder: every card follows.
void DeckView::followHolders()
{
    for (CardId id : AllCards()) {
        const QString holder = holderOf(id);
        CardImage *image = card(id);
        if (image->corner() == holder.left(1))
            continue;
        image->setCorner(holder.left(1));
        if (m_named)
            nameCard(id, m_cards.state(id));
    }
}

CardImage *DeckView::card(CardId card) const
{
    return m_images[static_cast<int>(card.group)][card.rank];
}

void DeckView::nameCards()
{
    m_named = true;
    for (CardId id : AllCards())
        nameCard(id, m_cards.state(id));
}

void DeckView::renameCards()
{
    if (!m_named)
        return;
    for (CardId id : AllCards())
        nameCard(id, m_cards.state(id));
}

void DeckView::showState(CardId id, CardState state) const
{
    if (m_named)
        nameCard(id, state);
    showPicture(id, state);
}

void DeckView::nameCard(CardId id, CardState state) const
{
    // Screen readers hear the state with the name; the change is announced.
    QString name = CardDisplayName(id);
    const QString holder = holderOf(id);
    // A face in play twice says how many copies are left, and how many of them are the user's.
    const int left = m_cards.copiesLeft(id);
    const int marked = m_cards.copiesMarked(id);
    if (m_cards.copies() > 1 && left > 0) {
        name += ResString(left == 1 ? TextId::OneLeftSuffix : TextId::TwoLeftSuffix);
        if (marked > 0 && marked < left)
            name += ResString(TextId::OneMarkedSuffix);
        else if (marked > 0)
            name += ResString(TextId::MarkedSuffix);
        state = CardState::Normal;
    }
    card(id)->setAccessibleName((state == CardState::Cleared  ? name + ResString(TextId::ClearedSuffix)
                                 : state == CardState::Marked ? name + ResString(TextId::MarkedSuffix)
                                                              : name)
                                + (holder.isEmpty() ? QString() : ResString(TextId::WithSeatSuffix).arg(holder)));
}

void DeckView::showPicture(CardId id, CardState state) const
{
    CardImage *image = card(id);
    if (state == CardState::Cleared)
        image->setPicture(QPixmap());
    else
        image->setPicture(CardPicture(state == CardState::Marked ? 0 : 1, CardCode(id)));
    image->setCopies(m_cards.copies() > 1 ? m_cards.copiesLeft(id) : 0);
}

// On the resize path: the names have not changed, only the pictures may have.
void DeckView::refreshFaces()
{
    for (CardId id : AllCards())
        showPicture(id, m_cards.state(id));
}

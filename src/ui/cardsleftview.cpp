#include "ui/cardsleftview.h"

#include "model/stringtable.h"

#include "ui/platelabel.h"

namespace {
// The card menu's names of the groups.
int CaptionId(CardGroup group)
{
    switch (group) {
    case CardGroup::Spades:
        return 209;
    case CardGroup::Hearts:
        return 210;
    case CardGroup::Diamonds:
        return 211;
    case CardGroup::Clubs:
        return 212;
    case CardGroup::Jokers:
        return 215;
    }
    return 0;
}
} // namespace

CardsLeftView::CardsLeftView(QWidget *window, const CardTracker &cards)
    : QObject(window)
    , m_cards(cards)
{
    for (CardGroup group : AllCardGroups) {
        // Light on a dark plate, to read on every background.
        auto *label = new PlateLabel(window, {Qt::white, QColor(0, 0, 0, 150), QColor(), QMargins(), false});
        label->setObjectName(QStringLiteral("cardsLeft(%1)").arg(GroupName(group)));
        label->hide();
        m_counts[static_cast<int>(group)] = label;
    }
    connect(&cards, &CardTracker::cardChanged, this, [this](CardId card) { refresh(card.group); });
    connect(&cards, &CardTracker::deckChanged, this, [this] {
        for (CardGroup group : AllCardGroups)
            refresh(group);
        setShown(m_shown);
    });
}

void CardsLeftView::start()
{
    m_started = true;
    for (CardGroup group : AllCardGroups)
        refresh(group);
    setShown(m_shown);
}

void CardsLeftView::refresh(CardGroup group)
{
    if (!m_started)
        return;
    QLabel *label = count(group);
    const int left = m_cards.cardsLeft(group);
    label->setText(QString::number(left));
    QString name = ResString(CaptionId(group));
    label->setAccessibleName(ResString(225).arg(name.remove(QLatin1Char('&'))).arg(left));
}

void CardsLeftView::setShown(bool shown)
{
    m_shown = shown;
    if (!m_started)
        return;
    for (CardGroup group : AllCardGroups)
        count(group)->setVisible(shown && (group != CardGroup::Jokers || DeckHasJokers(m_cards.deck())));
}

void CardsLeftView::fitTo(QSize cell)
{
    for (QLabel *label : m_counts) {
        QFont font = label->font();
        font.setBold(true);
        font.setPixelSize(std::max(6, std::min(cell.height(), cell.width()) * 11 / 20));
        label->setFont(font);
        label->resize(cell);
    }
}

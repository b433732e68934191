#include "ui/deck/cardsleftview.h"

#include "model/text/stringtable.h"

#include "ui/pictures/picturesets.h"
#include "ui/pictures/platelabel.h"

#include <QFontMetrics>

#include <algorithm>

namespace {
// The sign a count is shown with: the suit's own, a star for the jokers (they have none).
QChar GroupSign(CardGroup group)
{
    switch (group) {
    case CardGroup::Spades:
        return QChar(0x2660);
    case CardGroup::Hearts:
        return QChar(0x2665);
    case CardGroup::Diamonds:
        return QChar(0x2666);
    case CardGroup::Clubs:
        return QChar(0x2663);
    case CardGroup::Jokers:
        return QChar(0x2605);
    }
    return QChar(0x2605);
}

QString CountText(CardGroup group, int left)
{
    return GroupSign(group) + QLatin1Char(' ') + QString::number(left);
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
    // German signs are pictures as high as a line of text (no more than two digits are shown with them).
    const QString text = CountText(group, left);
    const bool pictures = ShowsSuitPictures(text);
    label->setTextFormat(pictures ? Qt::RichText : Qt::PlainText);
    label->setText(pictures ? WithSuitPictures(text, QFontMetrics(label->font()).height()) : text);
    QString name = GroupCaption(group);
    label->setAccessibleName(ResString(TextId::GroupCardsLeft).arg(name.remove(QLatin1Char('&'))).arg(left));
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
    QFont font = m_counts[0]->font();
    font.setBold(true);
    // As large as the cell's height allows, and narrow enough for the widest count.
    int pixels = std::max(6, std::min(cell.height(), cell.width()) * 11 / 20);
    const int room = cell.width() - 4;
    for (; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (CardGroup group : AllCardGroups)
            widest = std::max(widest, metrics.horizontalAdvance(CountText(group, GroupSize(group))));
        if (widest <= room)
            break;
    }
    font.setPixelSize(pixels);
    for (QLabel *label : m_counts) {
        label->setFont(font);
        label->resize(cell);
    }
    // The German signs' pictures are sized to the font.
    if (ShownFaces() == FaceSet::German)
        refreshAll();
}

void CardsLeftView::refreshAll()
{
    for (CardGroup group : AllCardGroups)
        refresh(group);
}

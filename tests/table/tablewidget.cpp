/*
 * Shows the plan on a painted table, one card at a time, through the states Waiting, Sliding,
 * Pausing, Gathering and Done. Each played card slides from its seat's edge to its spot near the
 * centre; a full trick waits, then slides away toward its winner. One animation drives both
 * slides, starting from the offsets in m_from, and when it finishes it calls cardRested or
 * trickGone, chosen by the state. proceed alone starts the next card: nothing moves before the
 * first paint sets m_shown, and after that either the auto timer or a pending request plays it.
 * Card positions are offsets from the centre, and Analyse on the cards played so far gives each
 * card's seat and each trick's winner.
 */
#include "tablewidget.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTime>

#include <cmath>

namespace {

// Felt: green noise in a few shades, the same every run. The tile is small so
// that the trick area's pictures stay small as PNG (rows repeat within reach).
QPixmap Felt()
{
    constexpr int Tile = 48;
    QImage image(Tile, Tile, QImage::Format_RGB32);
    // The fixed seed gives the same felt on every run.
    QRandomGenerator noise(26);
    for (int y = 0; y < Tile; ++y)
        for (int x = 0; x < Tile; ++x) {
            // shade runs from -2 to 2; at -2 a pixel is (22, 88, 44), at 2 it is (34, 116, 60).
            const int shade = int(noise.bounded(5)) - 2;
            image.setPixel(x, y, qRgb(28 + 3 * shade, 102 + 7 * shade, 52 + 4 * shade));
        }
    return QPixmap::fromImage(image);
}

QString SeatName(Game game, int seat)
{
    return SeatWords()[SeatWord(game, seat)];
}

} // namespace

TableWidget::TableWidget(CardFaces &faces, int cardWidth, const TablePlan &plan, const TablePace &pace)
    : m_faces(faces),
      m_cardWidth(cardWidth),
      m_cardSize(faces.cardSize(cardWidth)),
      m_plan(plan),
      m_pace(pace),
      m_felt(Felt()),
      m_clock(new QLabel(this)),
      m_score(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Orvane Test Table"));
    // Every face drawn before the first card moves, so no frame waits for the SVG.
    for (CardId card : AllCards())
        if (InDeck(card, GameDeck(plan.hand.game)))
            m_faces.face(card, m_cardWidth);

    // The eased value goes from 0 to 1 and serves as the fraction t of each slide.
    m_motion.setStartValue(0.0);
    m_motion.setEndValue(1.0);
    m_motion.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        // Sliding moves only the newest card, from its start in m_from[0] to its rest spot;
        // Gathering moves every card by t times m_by from its own start.
        if (m_state == State::Sliding && !m_trick.isEmpty()) {
            const QPointF to = restOffset(m_trick.last().seat);
            m_trick.last().offset = m_from.value(0) + t * (to - m_from.value(0));
        } else if (m_state == State::Gathering) {
            for (int i = 0; i < m_trick.size() && i < m_from.size(); ++i)
                m_trick[i].offset = m_from[i] + t * m_by;
        }
        update();
    });
    connect(&m_motion, &QVariantAnimation::finished, this, [this] {
        if (m_state == State::Sliding)
            cardRested();
        else if (m_state == State::Gathering)
            trickGone();
    });
    // The pause between a full trick and its gathering, after which gather runs.
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &TableWidget::gather);
    m_autoTimer.setSingleShot(true);
    connect(&m_autoTimer, &QTimer::timeout, this, [this] {
        // A card is played only if the table is still waiting when the timer fires.
        if (m_state == State::Waiting)
            playCard();
    });

    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(235, 240, 225));
    m_clock->setPalette(palette);
    m_score->setPalette(palette);
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_clock->setFont(big);
    // The clock's size is fixed once from sample text and padding, so the label need not resize as
    // the time changes.
    m_clock->setFixedSize(m_clock->fontMetrics().boundingRect(QStringLiteral("88:88:88")).size() + QSize(8, 6));
    const auto tick = [this] { m_clock->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); };
    tick();
    m_clockTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_clockTimer, &QTimer::timeout, this, tick);
    connect(&m_clockTimer, &QTimer::timeout, this, &TableWidget::ticked);
    // With a still clock the label keeps the time set just above and ticked is never emitted.
    if (m_pace.clockTicks)
        m_clockTimer.start(1000);
    updateScore();
}

QPointF TableWidget::centre() const
{
    // Integer halves: a width of 901 gives 450.
    return QPointF(width() / 2, height() / 2);
}

// Seats clockwise on the screen: North at the top, or Forehand at the bottom in Skat.
QPointF TableWidget::direction(int seat) const
{
    const int seats = m_plan.hand.seatCount();
    // Screen y grows downward, so with three seats seat 0 starts at 90 degrees, at the bottom;
    // with four it starts at -90, the top. Rising angles go clockwise: among four seats seat 1 is
    // at 0 degrees, on the right.
    const double first = seats == 3 ? 90.0 : -90.0;
    const double angle = (first + seat * 360.0 / seats) * M_PI / 180.0;
    return QPointF(std::cos(angle), std::sin(angle));
}

// Close enough to the centre that each card covers part of the one before.
QPointF TableWidget::restOffset(int seat) const
{
    const QPointF d = direction(seat);
    // A card 80 by 120 at East, direction (1, 0), rests at round(33.6) = 34 to the right and 0
    // down.
    return QPointF(std::round(d.x() * 0.42 * m_cardSize.width()), std::round(d.y() * 0.28 * m_cardSize.height()));
}

// Where a seat's cards come from: its side of the table, near the window's edge.
QPointF TableWidget::handOffset(int seat) const
{
    const QPointF d = direction(seat);
    const QPointF rest = restOffset(seat);
    // Near the window's edge but never nearer the centre than the rest spot: a 900-wide window
    // with 80-wide cards gives 450 - 48 = 402.
    const double x = std::max(width() / 2.0 - 0.6 * m_cardSize.width(), std::abs(rest.x()));
    const double y = std::max(height() / 2.0 - 0.6 * m_cardSize.height(), std::abs(rest.y()));
    return QPointF(d.x() * x, d.y() * y);
}

QRect TableWidget::trickArea() const
{
    QRectF area;
    // The union of every seat's resting card, widened by 12% of the card width on each side, then
    // moved from centre-relative to widget coordinates; 80-pixel cards get a margin of qRound(9.6)
    // = 10.
    for (int seat = 0; seat < m_plan.hand.seatCount(); ++seat) {
        const QPointF topLeft = restOffset(seat) - QPointF(m_cardSize.width() / 2.0, m_cardSize.height() / 2.0);
        area |= QRectF(topLeft, QSizeF(m_cardSize));
    }
    const int margin = qRound(0.12 * m_cardWidth);
    return area.toAlignedRect().adjusted(-margin, -margin, margin, margin).translated(centre().toPoint());
}

QImage TableWidget::trickShot()
{
    // grab renders the widget's current content inside that rectangle.
    return grab(trickArea()).toImage();
}

HandRecord TableWidget::playedSoFar() const
{
    HandRecord hand = m_plan.hand;
    // m_next is the count of cards already played, so only those are analysed.
    hand.plays = m_plan.plays.mid(0, m_next);
    return hand;
}

void TableWidget::requestCard()
{
    // Requests add up, so several 'next' sent while a card is moving play one card each, in turn.
    ++m_requested;
    proceed();
}

void TableWidget::playAgain()
{
    // Only a finished hand starts again; the plan's cards are played from the first once more.
    if (m_state != State::Done)
        return;
    m_next = 0;
    m_tricksGone = 0;
    m_trick.clear();
    m_state = State::Waiting;
    updateScore();
    update();
    proceed();
}

void TableWidget::proceed()
{
    // Nothing is played before the first paint, while a card moves or a trick waits, or when the
    // plan has no card left.
    if (!m_shown || m_state != State::Waiting || m_next >= m_plan.plays.size())
        return;
    // With autoMs set the timer plays the card, and requests stay counted without being used.
    if (m_pace.autoMs >= 0) {
        if (!m_autoTimer.isActive())
            m_autoTimer.start(m_pace.autoMs);
    } else if (m_requested > 0) {
        --m_requested;
        playCard();
    }
}

void TableWidget::playCard()
{
    // The seat comes from the plays before this card, read before m_next moves past it.
    const int seat = Analyse(playedSoFar()).toPlay;
    const CardId card = m_plan.plays[m_next++];
    m_trick.append({card, seat, handOffset(seat)});
    m_from = {m_trick.last().offset};
    m_state = State::Sliding;
    // With no slide time cardRested is queued rather than called, so it runs only after playCard
    // has returned.
    if (m_pace.slideMs <= 0) {
        QTimer::singleShot(0, this, &TableWidget::cardRested);
        return;
    }
    m_motion.setDuration(m_pace.slideMs);
    m_motion.start();
}

void TableWidget::cardRested()
{
    OnTable &last = m_trick.last();
    last.offset = restOffset(last.seat);
    update();
    // A trick is complete with one card per seat; a hand whose last card completes a trick reaches
    // Done only after trickGone.
    const bool complete = m_trick.size() == m_plan.hand.seatCount();
    // The state is set before rested is emitted, so a handler that asks the widget whether it is
    // idle sees the new state.
    m_state = complete ? State::Pausing : m_next >= m_plan.plays.size() ? State::Done : State::Waiting;
    emit rested(last.card, last.seat);
    if (complete)
        m_pause.start(std::max(0, m_pace.gatherMs));
    else if (m_state == State::Done)
        emit done();
    else
        proceed();
}

void TableWidget::gather()
{
    // The winner of the trick that is now on the table, whose index is the count of tricks already
    // gathered.
    const int winner = Analyse(playedSoFar()).tricks.value(m_tricksGone).winner;
    m_from.clear();
    for (const OnTable &card : m_trick)
        m_from.append(card.offset);
    // The winner's hand offset is added to each card's start, so every card moves by the same
    // vector.
    m_by = handOffset(winner);
    m_state = State::Gathering;
    if (m_pace.slideMs <= 0) {
        QTimer::singleShot(0, this, &TableWidget::trickGone);
        return;
    }
    m_motion.setDuration(m_pace.slideMs);
    m_motion.start();
}

void TableWidget::trickGone()
{
    // The table is cleared and counted before gathered is emitted, so a shot taken by its handler
    // shows an empty trick area.
    m_trick.clear();
    ++m_tricksGone;
    updateScore();
    update();
    m_state = m_next >= m_plan.plays.size() ? State::Done : State::Waiting;
    emit gathered(m_tricksGone);
    if (m_state == State::Done)
        emit done();
    else
        proceed();
}

void TableWidget::updateScore()
{
    HandRecord hand = m_plan.hand;
    // Only gathered tricks count, so the score changes when a trick leaves the table, not when its
    // last card comes to rest.
    hand.plays = m_plan.plays.mid(0, m_tricksGone * hand.seatCount());
    const HandAnalysis a = Analyse(hand);
    const Game game = hand.game;
    QStringList parts;
    // Partnership games show two sides; otherwise each seat is shown by name.
    if (HasPartnerships(game)) {
        parts << QStringLiteral("North-South %1").arg(a.sideTricks(game, North))
              << QStringLiteral("East-West %1").arg(a.sideTricks(game, East));
    } else {
        for (int seat = 0; seat < hand.seatCount(); ++seat)
            parts << QStringLiteral("%1 %2").arg(SeatName(game, seat)).arg(a.tricksWon[seat]);
    }
    QString text = QStringLiteral("Tricks: ") + parts.join(QStringLiteral(" · "));
    // Hearts and Skat also show the points each seat has taken, by seat letter.
    if (game == Game::Hearts || game == Game::Skat) {
        QStringList points;
        for (int seat = 0; seat < hand.seatCount(); ++seat)
            points << QStringLiteral("%1 %2").arg(SeatLetter(game, seat)).arg(a.pointsTaken[seat]);
        text += QStringLiteral("\nPoints: ") + points.join(QStringLiteral(" · "));
    }
    m_score->setText(text);
    m_score->adjustSize();
}

void TableWidget::placeLabels()
{
    const QRect area = trickArea();
    // Beside the trick area's lower right corner, where no card passes on its
    // way in (East's and Rearhand's come in higher up).
    m_clock->move(area.right() + 1 + m_cardWidth / 4, area.bottom() + 1 - m_clock->height());
    // The score sits at the top left, clear of the trick area in the middle.
    m_score->move(12, 8);
}

void TableWidget::resizeEvent(QResizeEvent *)
{
    placeLabels();
    // areaMoved is held back until the window has been shown, so 'ready' always comes before any
    // 'area' line.
    if (m_shown)
        emit areaMoved();
}

void TableWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(m_felt));
    painter.setPen(QColor(235, 240, 225));
    const QPointF c = centre();
    for (int seat = 0; seat < m_plan.hand.seatCount(); ++seat) {
        const QPointF d = direction(seat);
        // Seat names sit 60 pixels in from the side edges and 16 from the top and bottom.
        const QPointF at = c + QPointF(d.x() * (width() / 2.0 - 60), d.y() * (height() / 2.0 - 16));
        painter.drawText(QRectF(at - QPointF(60, 10), QSizeF(120, 20)), Qt::AlignCenter, SeatName(m_plan.hand.game, seat));
    }
    const QPoint half(m_cardSize.width() / 2, m_cardSize.height() / 2);
    for (const OnTable &card : m_trick)
        painter.drawPixmap((c + card.offset).toPoint() - half, m_faces.face(card.card, m_cardWidth));
    if (!m_shown) {
        m_shown = true;
        // The first paint posts shown and proceed rather than calling them, so the first card
        // waits until this paint has ended.
        QTimer::singleShot(0, this, [this] {
            emit shown();
            proceed();
        });
    }
}

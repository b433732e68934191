#pragma once

#include "cardfaces.h"
#include "tableplan.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

struct TablePace {
    int autoMs = -1; // none: one card per request
    int slideMs = 250;
    int gatherMs = 800;
    bool clockTicks = true;
};

// A card table: the seats around a trick area on felt, each card sliding in
// from its seat and resting offset toward it, later cards on top, each trick
// gathered to its winner's side after a pause. A clock ticks beside the trick
// area and the tricks taken show in a corner.
class TableWidget : public QWidget {
    Q_OBJECT
public:
    TableWidget(CardFaces &faces, int cardWidth, const TablePlan &plan, const TablePace &pace);

    // In the widget's own coordinates, which are the window's client area.
    QRect trickArea() const;
    QImage trickShot();
    // One more card to play (without --auto-ms).
    void requestCard();
    // Once the hand is done: the same hand from its first card, as a new deal.
    void playAgain();
    // Nothing moves and no card asked for is left to play.
    bool idle() const
    {
        return m_state == State::Done || (m_shown && m_state == State::Waiting && m_requested == 0);
    }

signals:
    void shown();                // once, when first painted
    void areaMoved();            // the window's size moved the trick area
    void rested(CardId card, int seat);
    void gathered(int trick);    // 1 for the first
    void done();
    void ticked();               // the clock beside the trick area showed the next second

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class State { Waiting, Sliding, Pausing, Gathering, Done };
    struct OnTable {
        CardId card;
        int seat;
        QPointF offset; // the card's centre from the table's centre
    };

    QPointF direction(int seat) const;
    QPointF restOffset(int seat) const;
    QPointF handOffset(int seat) const;
    QPointF centre() const;
    HandRecord playedSoFar() const;
    void proceed();
    void playCard();
    void cardRested();
    void gather();
    void trickGone();
    void updateScore();
    void placeLabels();

    CardFaces &m_faces;
    const int m_cardWidth;
    const QSize m_cardSize;
    const TablePlan m_plan;
    const TablePace m_pace;
    QPixmap m_felt;
    QList<OnTable> m_trick;
    QList<QPointF> m_from; // where the moving cards started
    QPointF m_by;          // how far they move
    int m_next = 0;       // index of the next card of the plan
    int m_requested = 0;  // cards asked for and not yet played
    int m_tricksGone = 0;
    bool m_shown = false;
    State m_state = State::Waiting;
    QVariantAnimation m_motion;
    QTimer m_pause;
    QTimer m_autoTimer;
    QTimer m_clockTimer;
    QLabel *m_clock;
    QLabel *m_score;
};

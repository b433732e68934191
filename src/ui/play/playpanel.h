#pragma once

#include <QWidget>

#include <array>

class CardTracker;
class QGridLayout;
class QLabel;

// Beside the cards: whose turn it is, the trick on the table and the last one,
// the tricks and points taken, the seats' voids, the cards each other seat
// surely holds, and what is still out. Each
// line shows compactly and reads in words to a screen reader. It follows the
// hand as it changes and does nothing in between.
class PlayPanel : public QWidget {
    Q_OBJECT

public:
    PlayPanel(QWidget *parent, const CardTracker &cards);

    // Lines stacked (a vertical strip) or in columns (a horizontal one).
    void setStacked(bool stacked);
    // Its text sized to the strip's cells (pixels), as the cards are.
    void fitToCell(int cellHeight);
    // A short note (a refused play) until the next change of the hand.
    void showNote(const QString &text);
    // The table watcher's line while it watches (none: empty), kept over the hand's changes.
    void showWatching(const QString &shown, const QString &spoken);
    // The line a screen reader reads, by its object name (tests, tools).
    QString lineText(const QString &name) const;
    // Every line anew, from the hand (and in the faces shown).
    void refresh();

private:
    enum Line { TitleLine, TurnLine, TrickLine, LastLine, Side0, Side1, Side2, Side3, Void0, Void1, Void2, Void3,
                Holder0, Holder1, Holder2, Holder3, NoDealLine, RevokeLine, TrumpsLine, PointsLine, HighCardsLine,
                ResultLine, WatchLine, NoteLine, LineCount };
    void setLine(Line line, const QString &shown, const QString &spoken = {});
    void arrange();

    const CardTracker &m_cards;
    QGridLayout *m_grid = nullptr;
    std::array<QLabel *, LineCount> m_lines{};
    bool m_stacked = true;
    int m_lineHeight = 14;
    std::pair<QString, QString> m_watching;
};

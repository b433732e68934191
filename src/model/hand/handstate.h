#pragma once

#include "model/games/handrecord.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <optional>

class CardTracker;

// The hand as its state file keeps it: the deck, the cards cleared and marked,
// the hand record, and whether the program closed normally after writing it.
// The history is not kept.
struct HandState {
    int deck = FullDeck;
    QList<CardId> cleared;
    QList<CardId> marked;
    HandRecord hand;
    bool closedNormally = false;
    bool operator==(const HandState &) const = default;
};

// The file's format, in the file. Version 1 (before dummy's cards) is still
// read; a later one is not. A card is listed once per copy; the type, suit and
// going alone of the later games may be absent (the first four games' files).
inline constexpr int HandStateVersion = 2;

QByteArray HandStateToJson(const HandState &state);
// The state a file's text holds, or none with why not: nothing is taken from
// a file that is not whole and consistent.
std::optional<HandState> HandStateFromJson(const QByteArray &json, QString *why = nullptr);

// $XDG_STATE_HOME/Orvane/hand.json, else ~/.local/state/Orvane/hand.json.
QString HandStatePath();
// The state in a file; none when there is none. A file that cannot be read is
// set aside beside itself as <name>.damaged (logged), so that the next start is clean.
std::optional<HandState> LoadHandState(const QString &path);
// Written whole or not at all. False, logged, when it cannot be written.
bool SaveHandState(const QString &path, const HandState &state);

HandState CurrentHandState(const CardTracker &cards, bool closedNormally = false);
// Puts the tracker in a state's hand, without history.
void RestoreHandState(CardTracker &cards, const HandState &state);

// Keeps the state file following the tracker: written about a second after
// the first change since the last write, off the click path, never more often
// than the hand changes.
class HandKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr int DelayMs = 1000;

    HandKeeper(CardTracker &cards, const QString &path, QObject *parent = nullptr);

    // Written now: at a close (normal), or when the session ends.
    bool saveNow(bool closedNormally);
    bool pending() const { return m_timer.isActive(); }

private:
    void changed();

    CardTracker &m_cards;
    QString m_path;
    QTimer m_timer;
};

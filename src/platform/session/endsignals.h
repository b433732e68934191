#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, a closed terminal, a logout) brought
// to the event loop: the handler only writes the signal's number into a pipe,
// whose reading end a QSocketNotifier watches. One per program; the signals' own
// handling comes back when it goes.
class EndSignals : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;

    // Whether the signals are caught (a Unix system, the pipe made).
    bool catching() const { return m_notifier != nullptr; }

signals:
    void received(int signal);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};

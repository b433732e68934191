#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLockFile;

// Where the strip of this user on this display listens: a name made from the user
// and the display, in the user's runtime folder. The lock beside it (".lock")
// says which process holds the name.
QString StripServerPath();
QString StripServerPath(const QString &runtimeFolder, const QString &user, const QString &display);

// One strip per user and display. The first start takes the lock and listens;
// a later one finds the lock taken and hands its command line to the first
// (handOver). A killed program's lock goes with it; the server name it leaves
// behind is taken over. A strip that is ending stops listening and leaves the
// lock to the later start, which then runs the next strip itself.
class OneInstance : public QObject {
    Q_OBJECT

public:
    explicit OneInstance(const QString &serverPath = StripServerPath(), QObject *parent = nullptr);
    ~OneInstance() override;

    enum class Claim {
        First,  // this process holds the lock: it runs the strip and listens
        Second, // another process holds it: hand it the command line
        Alone,  // no lock can be had here (no runtime folder): run without
    };
    Claim claim();

    // The first start: listens for later ones. False, logged, when it cannot.
    bool listen();
    bool isListening() const;
    // The strip is ending: a later start (also one whose command line is being
    // received) has no answer and waits for the lock.
    void stopListening();
    // Whether this start holds the lock (First).
    bool holdsLock() const;

    // A later start: hands the command line to the strip that holds the lock and
    // waits until that strip has carried it out (Done). When that strip ends
    // meanwhile, this start takes the lock over (Claimed) and runs the strip
    // itself. NoAnswer when neither happens within the time given.
    enum class HandOver { Done, Claimed, NoAnswer };
    HandOver handOver(const QStringList &arguments, int timeoutMs = 10000);
    QString serverPath() const { return m_path; }

signals:
    // A later start's command line, the program's name first. Whoever carries it
    // out does so before the later start is answered.
    void commandLineReceived(const QStringList &arguments);

private:
    void takeConnection();

    QString lockPath() const;

    QString m_path;
    int m_lockFd = -1;                 // Unix: the lock, held open
    std::unique_ptr<QLockFile> m_lock; // elsewhere
    QLocalServer *m_server = nullptr;
};

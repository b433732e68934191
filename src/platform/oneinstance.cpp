#include "platform/oneinstance.h"

#include "model/diagnostics.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The first start's answer: the command line has been carried out.
constexpr char Done = 'k';

QString UserName()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME", QStringLiteral("user"));
#endif
}

// The display the strip shows on, as the platform will find it.
QString DisplayName()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
    QString display = platform.startsWith(QLatin1String("wayland")) ? qEnvironmentVariable("WAYLAND_DISPLAY")
                                                                    : qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = platform.isEmpty() ? QStringLiteral("none") : platform;
    return display;
}

} // namespace

QString StripServerPath(const QString &runtimeFolder, const QString &user, const QString &display)
{
    // ":0" and ":0.0" are one X display; the name keeps letters, digits and dashes.
    QString shown = display;
    shown.replace(QRegularExpression(QStringLiteral("(:\\d+)\\.0$")), QStringLiteral("\\1"));
    shown.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")), QStringLiteral("_"));
    return QDir(runtimeFolder).filePath(QStringLiteral("orvane-tallyboard-%1-%2").arg(user, shown));
}

QString StripServerPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return StripServerPath(folder, UserName(), DisplayName());
}

OneInstance::OneInstance(const QString &serverPath, QObject *parent)
    : QObject(parent)
    , m_path(serverPath)
{
}

OneInstance::~OneInstance() = default;

OneInstance::Claim OneInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    // Held for the program's life: only a lock whose process is gone is stale, never an old one.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Claim::First;
    if (m_lock->error() == QLockFile::LockFailedError)
        return Claim::Second;
    qCWarning(lcOutside).noquote() << "cannot lock" << m_lock->fileName() << "(" << m_lock->error()
                                << "); this strip runs without looking for another";
    m_lock.reset();
    return Claim::Alone;
}

bool OneInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &OneInstance::takeConnection);
    }
    // We hold the lock: a name still there was left by a program that ended without removing it.
    QLocalServer::removeServer(m_path);
    if (m_server->listen(m_path))
        return true;
    qCWarning(lcOutside).noquote() << "cannot listen at" << m_path << ":" << m_server->errorString()
                                << "; a second start opens a second strip";
    return false;
}

bool OneInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void OneInstance::takeConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.setVersion(QDataStream::Qt_6_4);
            in.startTransaction();
            QStringList arguments;
            in >> arguments;
            if (!in.commitTransaction())
                return; // the rest is still on its way
            emit commandLineReceived(arguments);
            socket->write(&Done, 1);
            socket->disconnectFromServer();
        });
    }
}

bool HandToFirstStrip(const QString &serverPath, const QStringList &arguments, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The first start may hold the lock and not listen yet: it is starting.
    for (;;) {
        socket.connectToServer(serverPath);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << arguments;
    socket.write(message);
    if (!socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 0))))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 0))))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == Done;
}

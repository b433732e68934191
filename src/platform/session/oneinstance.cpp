#include "platform/session/oneinstance.h"

#include "model/base/diagnostics.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

#ifdef Q_OS_UNIX

// The lock is the kernel's (flock): it goes with the process however the process
// ends, so a killed program never leaves it held, and taking it writes nothing to disk.
OneInstance::~OneInstance()
{
    if (m_lockFd < 0)
        return;
    // Removed while still held: a start that opened it meanwhile finds it gone and opens the new one.
    ::unlink(QFile::encodeName(lockPath()).constData());
    ::close(m_lockFd);
}

OneInstance::Claim OneInstance::claim()
{
    const QByteArray path = QFile::encodeName(lockPath());
    for (;;) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            break;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Claim::Second;
            break;
        }
        // The file may have been removed by the strip that held it as it ended: then try the new one.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_ino == named.st_ino
            && held.st_dev == named.st_dev) {
            m_lockFd = fd;
            return Claim::First;
        }
        ::close(fd);
    }
    qCWarning(lcOutside).noquote() << "cannot lock" << lockPath() << ":" << strerror(errno)
                                   << "; this strip runs without looking for another";
    return Claim::Alone;
}

#else

OneInstance::~OneInstance() = default;

OneInstance::Claim OneInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Held for the program's life: only a lock whose process is gone is stale, never an old one.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Claim::First;
    if (m_lock->error() == QLockFile::LockFailedError)
        return Claim::Second;
    qCWarning(lcOutside).noquote() << "cannot lock" << lockPath() << "; this strip runs without looking for another";
    m_lock.reset();
    return Claim::Alone;
}

#endif

QString OneInstance::lockPath() const
{
    return m_path + QStringLiteral(".lock");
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
            // A strip that stopped listening meanwhile is ending: no answer, the later start waits for the lock.
            if (isListening())
                socket->write(&Done, 1);
            socket->disconnectFromServer();
        });
    }
}

void OneInstance::stopListening()
{
    if (m_server)
        m_server->close();
}

bool OneInstance::holdsLock() const
{
    return m_lockFd >= 0 || m_lock;
}

namespace {

// One try: connected to the first strip, the command line written, its answer read.
bool HandOnce(const QString &serverPath, const QStringList &arguments, const QDeadlineTimer &deadline)
{
    const auto remaining = [&deadline] { return int(std::max<qint64>(deadline.remainingTime(), 0)); };
    QLocalSocket socket;
    socket.connectToServer(serverPath);
    if (!socket.waitForConnected(remaining()))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << arguments;
    socket.write(message);
    if (!socket.waitForBytesWritten(remaining()))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(remaining()))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == Done;
}

} // namespace

OneInstance::HandOver OneInstance::handOver(const QStringList &arguments, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The first strip may hold the lock and not listen yet (it is starting), or no
    // longer (it is ending): tried again until it answers or lets the lock go.
    for (;;) {
        if (claim() != Claim::Second)
            return HandOver::Claimed;
        if (HandOnce(m_path, arguments, deadline))
            return HandOver::Done;
        if (deadline.hasExpired())
            return HandOver::NoAnswer;
        QThread::msleep(20);
    }
}

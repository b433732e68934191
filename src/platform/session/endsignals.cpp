#include "platform/session/endsignals.h"

#include "model/base/diagnostics.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int CaughtSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The pipe's two ends: the handler writes into [0], the notifier reads [1].
int SignalPipe[2] = {-1, -1};

// Only what is safe in a signal handler: one write, errno kept.
void WriteSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &number, 1);
    errno = saved;
}

void SetHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : CaughtSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

EndSignals::EndSignals(QObject *parent)
    : QObject(parent)
{
    if (SignalPipe[0] >= 0) {
        qCWarning(lcOutside) << "the end signals are caught already";
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0) {
        qCWarning(lcOutside) << "cannot catch the end signals:" << strerror(errno);
        return;
    }
    // A flood of signals must never block the handler.
    ::fcntl(SignalPipe[0], F_SETFL, ::fcntl(SignalPipe[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readSignals);
    SetHandler(WriteSignal);
}

EndSignals::~EndSignals()
{
    if (!m_notifier)
        return;
    SetHandler(SIG_DFL);
    delete m_notifier;
    ::close(SignalPipe[0]);
    ::close(SignalPipe[1]);
    SignalPipe[0] = SignalPipe[1] = -1;
}

void EndSignals::readSignals()
{
    unsigned char number = 0;
    if (::read(SignalPipe[1], &number, 1) == 1)
        emit received(number);
}

#else

EndSignals::EndSignals(QObject *parent)
    : QObject(parent)
{
}

EndSignals::~EndSignals() = default;

void EndSignals::readSignals()
{
}

#endif

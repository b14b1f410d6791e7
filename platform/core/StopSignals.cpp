#include "platform/core/StopSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The pair of connected sockets: the handler writes the signal's number into the first, the GUI
// thread reads it from the second. The handler may only do what is safe inside a signal handler,
// so it writes and does nothing else.
int g_pair[2] = {-1, -1};

} // namespace

StopSignals::StopSignals(QObject* parent)
    : QObject(parent), m_caught{{SIGTERM, {}, false}, {SIGINT, {}, false}, {SIGHUP, {}, false}} {
    if (g_pair[0] != -1 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pair) != 0) {
        g_pair[0] = g_pair[1] = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pair[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::readPending);
    for (Caught& c : m_caught) {
        struct sigaction action = {};
        action.sa_handler = &StopSignals::handle;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(c.signal, nullptr, &c.previous) != 0 || c.previous.sa_handler == SIG_IGN)
            continue;
        c.caught = ::sigaction(c.signal, &action, nullptr) == 0;
    }
}

StopSignals::~StopSignals() {
    for (Caught& c : m_caught)
        if (c.caught)
            ::sigaction(c.signal, &c.previous, nullptr);
    if (!m_notifier)
        return;
    m_notifier.reset();
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
}

bool StopSignals::catches(int signal) const {
    for (const Caught& c : m_caught)
        if (c.signal == signal)
            return c.caught;
    return false;
}

void StopSignals::handle(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full socket already holds a request to stop: losing this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
    errno = savedErrno;
}

void StopSignals::readPending() {
    unsigned char bytes[16];
    ssize_t n = 0;
    while ((n = ::read(g_pair[1], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            emit received(bytes[i]);
}

#include "platform/core/StopSignals.h"

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array kStopSignals{SIGTERM, SIGHUP, SIGINT};

// A pair of connected sockets, made once and kept until the process ends: the handler writes the
// signal's number into the first, the listening instance reads it from the second. The handler
// may only do what is safe inside a signal handler, so it writes, notes, and does nothing else.
int g_pair[2] = {-1, -1};
// Signals caught and not yet read from the socket.
std::atomic<int> g_waiting{0};
// Which of kStopSignals are caught.
std::array<bool, kStopSignals.size()> g_caught{};
// The instance that listens, if any.
const StopSignals* g_listener = nullptr;

void handle(int signal) {
    const int savedErrno = errno;
    g_waiting.fetch_add(1, std::memory_order_relaxed);
    const auto byte = static_cast<unsigned char>(signal);
    // A full socket already holds requests to stop: losing this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free count");

// The listening instance reads the signals' numbers from the socket as the GUI thread's event
// loop sees them come.
struct StopSignals::Listening {
    explicit Listening(StopSignals* owner) : notifier(g_pair[1], QSocketNotifier::Read) {
        QObject::connect(&notifier, &QSocketNotifier::activated, owner,
                         [owner] { readPending(*owner); });
    }

    static void readPending(StopSignals& owner) {
        unsigned char bytes[16];
        ssize_t n = 0;
        while ((n = ::read(g_pair[1], bytes, sizeof bytes)) > 0) {
            g_waiting.fetch_sub(int(n), std::memory_order_relaxed);
            for (ssize_t i = 0; i < n; ++i)
                emit owner.received(bytes[i]);
        }
    }

    QSocketNotifier notifier;
};

void StopSignals::install() {
    if (g_pair[0] != -1 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pair) != 0)
        return;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        struct sigaction found = {};
        if (::sigaction(kStopSignals[i], nullptr, &found) != 0 || found.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = &handle;
        // The others wait while one is handled, so handlers never interleave.
        sigemptyset(&action.sa_mask);
        for (int other : kStopSignals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESTART;
        g_caught[i] = ::sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
}

bool StopSignals::catches(int request) {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        if (kStopSignals[i] == request)
            return g_caught[i];
    return false;
}

bool StopSignals::pending() {
    // A signal whose byte found the socket full stays counted: the socket holds others.
    return g_waiting.load(std::memory_order_relaxed) > 0;
}

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    install();
    if (g_pair[1] == -1)
        return;
    if (g_listener) {
        qWarning("StopSignals: another instance already listens; this one delivers nothing");
        return;
    }
    g_listener = this;
    m_listening = std::make_unique<Listening>(this);
}

StopSignals::~StopSignals() {
    if (g_listener == this)
        g_listener = nullptr;
}

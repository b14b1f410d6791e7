#include "platform/core/StopSignals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWinEventNotifier>
#include <array>
#include <atomic>
#include <windows.h>

// On Windows the requests to stop are the console's control events (Ctrl+C, Ctrl+Break, the
// console closed: each request is the event's number) and the session's end (a logoff or a
// shutdown, told to every top-level window: the request is WM_QUERYENDSESSION or
// WM_ENDSESSION).

namespace {

// The console's control events, by number: CTRL_C_EVENT (0) to CTRL_SHUTDOWN_EVENT (6).
constexpr DWORD kConsoleEvents = CTRL_SHUTDOWN_EVENT + 1;

// Set by the console handler, which runs on a thread of the system's own, for the GUI thread;
// made once and kept until the process ends.
HANDLE g_event = nullptr;
// Events caught and not yet delivered, by number, and all together.
std::array<std::atomic<int>, kConsoleEvents> g_caughtEvents{};
std::atomic<int> g_waiting{0};
bool g_installed = false;
// The instance that listens, if any.
StopSignals* g_listener = nullptr;

BOOL WINAPI handle(DWORD request) {
    if (request >= kConsoleEvents)
        return FALSE;
    g_caughtEvents[request].fetch_add(1);
    g_waiting.fetch_add(1);
    ::SetEvent(g_event);
    // Once the handler returns from these, the system ends the process. It waits instead, for
    // the game to end as it always does: the process's end ends this thread too.
    if (request == CTRL_CLOSE_EVENT || request == CTRL_LOGOFF_EVENT ||
        request == CTRL_SHUTDOWN_EVENT)
        ::Sleep(INFINITE);
    return TRUE;
}

bool isSessionEnd(int request) {
    return request == WM_QUERYENDSESSION || request == WM_ENDSESSION;
}

} // namespace

// The listening instance delivers the console's events as the GUI thread's event loop sees the
// handler's event set, and the session's end as the first top-level window is told of it.
struct StopSignals::Listening : QAbstractNativeEventFilter {
    explicit Listening(StopSignals* owner) : owner(owner), notifier(g_event) {
        QObject::connect(&notifier, &QWinEventNotifier::activated, owner,
                         [this] { readPending(); });
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installNativeEventFilter(this);
        // Caught before this instance listened.
        if (g_waiting.load() > 0)
            QMetaObject::invokeMethod(
                owner, [this] { readPending(); }, Qt::QueuedConnection);
    }
    ~Listening() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    void readPending() {
        for (DWORD request = 0; request < kConsoleEvents; ++request) {
            const int count = g_caughtEvents[request].exchange(0);
            g_waiting.fetch_sub(count);
            for (int i = 0; i < count; ++i)
                emit owner->received(int(request));
        }
    }

    // The session ends: asked first whether it may (answered yes, by Qt), then told it does;
    // a logoff forced without asking only tells. The game ends at the first of them, before the
    // system ends the process, which it may do as soon as the last is answered.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG" || sessionEnded)
            return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_QUERYENDSESSION ||
            (msg->message == WM_ENDSESSION && msg->wParam != 0)) {
            sessionEnded = true;
            emit owner->received(int(msg->message));
        }
        return false;
    }

    StopSignals* owner;
    QWinEventNotifier notifier;
    bool sessionEnded = false;
};

void StopSignals::install() {
    if (g_installed)
        return;
    g_event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g_event)
        return;
    // Ctrl+C stays ignored for a program started ignoring it: the system then calls no handler.
    g_installed = ::SetConsoleCtrlHandler(&handle, TRUE);
}

bool StopSignals::catches(int request) {
    if (isSessionEnd(request))
        return g_listener != nullptr;
    return g_installed && request >= 0 && DWORD(request) < kConsoleEvents && request != 3 &&
           request != 4; // numbers no control event has
}

bool StopSignals::pending() {
    return g_waiting.load() > 0;
}

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    install();
    if (!g_installed)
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

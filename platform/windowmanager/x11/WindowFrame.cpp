// The frame as the X window manager tells it (EWMH's _NET_FRAME_EXTENTS), asked for before a
// window is framed, and noted on the X server for the next start.
#include "platform/windowmanager/WindowFrameSystem.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace WindowFrame {

namespace {

// Other platforms may offer the X11 interface without an X connection behind it.
bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// How long a window manager that says it answers _NET_REQUEST_FRAME_EXTENTS is waited for.
// Those that answer do so within a few milliseconds; one that does not costs the start no more
// than this, and its windows are corrected once framed.
constexpr int kAnswerWaitMs = 30;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The X connection and the few atoms the frame is asked and told by.
class X11 {
public:
    static X11* get() {
        static std::optional<X11> x11 = connect();
        return x11 ? &*x11 : nullptr;
    }

    // _NET_FRAME_EXTENTS of `window`, in device pixels, when the window manager has set it.
    std::optional<QMargins> extents(xcb_window_t window) const {
        const auto reply = property(window, m_extents, XCB_ATOM_CARDINAL, 4);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
            return std::nullopt;
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        // left, right, top, bottom
        return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }

    // Whether an EWMH window manager runs and lists `feature` as supported. The root names the
    // manager's check window, and that window names itself: a manager that has ended leaves the
    // root naming a window that is gone.
    bool managerSupports(xcb_atom_t feature) const {
        if (!checkWindow())
            return false;
        const auto reply = property(m_root, m_supported, XCB_ATOM_ATOM, 4096);
        if (!reply || reply->format != 32)
            return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return std::find(atoms, atoms + count, feature) != atoms + count;
    }

    // Whether the window manager keeps `window` in a state other than withdrawn (WM_STATE).
    bool managed(xcb_window_t window) const {
        const auto reply = property(window, m_wmState, m_wmState, 2);
        return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4 &&
               *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) != 0;
    }

    // Whether the running window manager tells each window its frame in _NET_FRAME_EXTENTS.
    bool managerTellsFrames() const { return managerSupports(m_extents); }

    // The frame the window manager will give `window`: for a main window, the one it gave the
    // last main window of the game (see seen()). Otherwise it is asked: an EWMH window manager
    // answers _NET_REQUEST_FRAME_EXTENTS by setting _NET_FRAME_EXTENTS on the unmapped window to
    // the frame it would give it. Some list the request and never answer it (fluxbox): one that
    // let the wait run out once is not asked again, by this start or a later one in the same X
    // session, so that no later window waits for it.
    std::optional<QMargins> frameFor(xcb_window_t window, bool mainWindow) {
        const auto manager = checkWindow();
        if (!manager)
            return std::nullopt;
        if (mainWindow)
            if (const auto noted = note())
                return noted;
        if (!m_deaf)
            m_deaf = windowIn(m_root, m_unanswered) == manager;
        if (m_deaf || !managerSupports(m_request))
            return std::nullopt;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_request;
        xcb_send_event(m_c, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_c);
        const QDeadlineTimer deadline(kAnswerWaitMs);
        do {
            if (auto answered = extents(window))
                return answered;
            QThread::usleep(500);
        } while (!deadline.hasExpired());
        m_deaf = true;
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, m_unanswered, XCB_ATOM_WINDOW, 32,
                            1, &*manager);
        return std::nullopt;
    }

    // The frame, in device pixels, the window manager gave a main window of the game. Noted on
    // the root window for the window manager that runs, so that the next start in this X session
    // neither waits for an answer (some never come) nor is corrected once framed; gone with the
    // session, and worthless once another window manager runs. A frame that changed (another
    // theme) is noted again.
    void seen(QMargins frame, bool mainWindow) {
        if (!mainWindow || note() == frame)
            return;
        if (const auto manager = checkWindow()) {
            const uint32_t noted[5] = {*manager, uint32_t(frame.left()), uint32_t(frame.right()),
                                       uint32_t(frame.top()), uint32_t(frame.bottom())};
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, m_note, XCB_ATOM_CARDINAL, 32,
                                5, noted);
            m_noted = frame;
        }
    }

private:
    explicit X11(xcb_connection_t* c)
        : m_c(c), m_root(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root),
          m_extents(atom("_NET_FRAME_EXTENTS")), m_request(atom("_NET_REQUEST_FRAME_EXTENTS")),
          m_check(atom("_NET_SUPPORTING_WM_CHECK")), m_supported(atom("_NET_SUPPORTED")),
          m_wmState(atom("WM_STATE")), m_note(atom("_GERAPON_MAIN_WINDOW_FRAME")),
          m_unanswered(atom("_GERAPON_FRAME_REQUEST_UNANSWERED")) {}

    static std::optional<X11> connect() {
        if (!onX11())
            return std::nullopt;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c)
            return std::nullopt;
        return X11(c);
    }

    xcb_atom_t atom(const char* name) const {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    Reply<xcb_get_property_reply_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                                             uint32_t length) const {
        return {xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, window, name, type, 0, length),
                                       nullptr),
                &std::free};
    }

    // The running window manager's check window: the root names it, and it names itself. A
    // manager that has ended leaves the root naming a window that is gone.
    std::optional<xcb_window_t> checkWindow() const {
        const auto named = windowIn(m_root, m_check);
        if (!named || windowIn(*named, m_check) != named)
            return std::nullopt;
        return named;
    }

    // The noted frame for the window manager that runs, read once.
    std::optional<QMargins> note() {
        if (m_noteRead)
            return m_noted;
        m_noteRead = true;
        const auto reply = property(m_root, m_note, XCB_ATOM_CARDINAL, 5);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 20)
            return std::nullopt;
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        if (v[0] == checkWindow())
            m_noted = QMargins(int(v[1]), int(v[3]), int(v[2]), int(v[4]));
        return m_noted;
    }

    // The window a property of `window` names, if it names one.
    std::optional<xcb_window_t> windowIn(xcb_window_t window, xcb_atom_t name) const {
        const auto reply = property(window, name, XCB_ATOM_WINDOW, 1);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
            return std::nullopt;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root;
    xcb_atom_t m_extents, m_request, m_check, m_supported, m_wmState, m_note, m_unanswered;
    bool m_deaf = false;
    bool m_noteRead = false;
    std::optional<QMargins> m_noted;
};

// A main window, as against a dialog, a menu or a tool window: framed alike by a window manager.
bool isMainWindow(const QWindow& window) {
    return window.type() == Qt::Window;
}

} // namespace

bool System::managesFrames() {
    return onX11();
}

// The frame the X window manager has told the window or now tells it, in logical pixels.
std::optional<QMargins> System::told(QWindow* window, bool ask) {
    X11* x11 = X11::get();
    if (!x11)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    auto told = x11->extents(id);
    if (!told && ask)
        told = x11->frameFor(id, isMainWindow(*window));
    if (!told)
        return std::nullopt;
    return logical(*told, window->devicePixelRatio());
}

// Whether the X window manager has framed the window.
bool System::framed(QWindow* window) {
    X11* x11 = X11::get();
    if (!x11 || !window->isExposed())
        return false;
    // It sets the frame's extents as it frames the window, if it ever does: Qt may show the
    // window before it learns them.
    return x11->extents(xcb_window_t(window->winId())) || !x11->managerTellsFrames();
}

void System::note(QWindow* window) {
    X11* x11 = X11::get();
    if (!x11)
        return;
    if (const auto told = x11->extents(xcb_window_t(window->winId())))
        x11->seen(*told, isMainWindow(*window));
}

bool System::held(QWindow* window) {
    X11* x11 = X11::get();
    return x11 && x11->managed(xcb_window_t(window->winId()));
}

} // namespace WindowFrame

#include "platform/WindowFrame.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <optional>

#if defined(GERAPON_HAVE_XCB) && QT_CONFIG(xcb)
#define GERAPON_ASK_X11
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace WindowFrame {

namespace {

#ifdef GERAPON_ASK_X11

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

bool supported(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature) {
    const xcb_atom_t supportedAtom = atom(c, "_NET_SUPPORTED");
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, supportedAtom, XCB_ATOM_ATOM, 0, 4096), nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

// An EWMH window manager answers _NET_REQUEST_FRAME_EXTENTS by setting _NET_FRAME_EXTENTS on the
// unmapped window to the frame it would give it.
std::optional<QMargins> askWindowManager(QWindow* window) {
    // Other platforms may offer the X11 interface without an X connection behind it.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr),
                                       &std::free);
    if (!tree)
        return std::nullopt;
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (!supported(c, tree->root, request))
        return std::nullopt;
    if (auto known = frameExtents(c, id, extents))
        return known;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // The answer normally takes a round trip or two; a window manager that never answers must
    // not hold up the start for long.
    const QDeadlineTimer deadline(1000);
    do {
        if (auto answered = frameExtents(c, id, extents))
            return answered;
        QThread::msleep(2);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

#else

std::optional<QMargins> askWindowManager(QWindow*) {
    return std::nullopt;
}

#endif

} // namespace

QMargins margins(QWindow* window) {
    if (!window)
        return {};
    if (!window->isVisible())
        if (auto fromManager = askWindowManager(window))
            return logical(*fromManager, window->devicePixelRatio());
    return window->frameMargins();
}

QMargins logical(QMargins device, qreal ratio) {
    if (ratio <= 0)
        return device;
    // Rounded as Qt rounds the frame it reports once the window is up, so that a frame asked for
    // before the first showing and one seen later are the same number of logical pixels.
    const qreal scale = 1.0 / ratio;
    return {qRound(device.left() * scale), qRound(device.top() * scale),
            qRound(device.right() * scale), qRound(device.bottom() * scale)};
}

} // namespace WindowFrame

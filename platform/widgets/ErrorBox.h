// The program's error box: the stop icon, the application title as caption and the message.
#pragma once

#include "platform/core/Failure.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace ErrorBox {

// Queues the message; the box opens once the running handler has returned, so a box's nested
// event loop never sees a rule half done. Once the program ends (Ending), no box opens: the
// message is only written on the standard error.
void report(const QString& message);

// The catch-all every handler runs under: a failure that leaves the handler ends it and is
// reported, and the program goes on.
template <class F> void guarded(F&& handler) {
    try {
        handler();
    } catch (const Failure& e) {
        report(e.message());
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    }
}

// While held, boxes wait; ending the hold opens them. The main window holds them while the
// charge button is down: an open box would take the button's release for itself.
void setHeld(bool held);

// Opens the waiting boxes now rather than once the running handler has returned, unless they
// are held. A window being created calls it before it first shows, so that the boxes its set-up
// raised come before it and it appears once they are dismissed.
void showPending();

// The messages waiting for their box, oldest first.
QStringList pending();

// Tests take the messages instead of boxes. An empty sink restores the boxes.
void setSink(std::function<void(const QString&)> sink);

} // namespace ErrorBox

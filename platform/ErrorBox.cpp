/*
 * Hands each error message to the sink when one is set, and otherwise queues it for a message box
 * opened from the event loop.
 */
#include "platform/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace ErrorBox {
namespace {

std::function<void(const QString&)> g_sink;
QStringList g_pending;

void showPending() {
    // One box at a time; messages reported while a box is open wait their turn.
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    // Checked again after each box, since exec() runs an event loop in which report() can append
    // more.
    while (!g_pending.isEmpty()) {
        const QString message = g_pending.takeFirst();
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    showing = false;
}

} // namespace

void report(const QString& message) {
    if (g_sink) {
        g_sink(message);
        return;
    }
    g_pending.append(message);
    // Deferred, so report() returns before its box opens.
    QTimer::singleShot(0, qApp, &showPending);
}

void setSink(std::function<void(const QString&)> sink) {
    g_sink = std::move(sink);
}

} // namespace ErrorBox

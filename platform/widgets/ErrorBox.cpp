#include "platform/widgets/ErrorBox.h"

#include "platform/widgets/Ending.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace ErrorBox {
namespace {

std::function<void(const QString&)> g_sink;
QStringList g_pending;
bool g_held = false;

} // namespace

void showPending() {
    // One box at a time; messages reported while a box is open wait their turn.
    static bool showing = false;
    if (showing || g_held)
        return;
    showing = true;
    while (!g_pending.isEmpty() && !g_held && !Ending::begun()) {
        const QString message = g_pending.takeFirst();
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    // Once the program ends, the boxes still waiting never open; their messages are on the
    // standard error.
    if (Ending::begun())
        g_pending.clear();
    showing = false;
}

void report(const QString& message) {
    if (g_sink) {
        g_sink(message);
        return;
    }
    // Also on the standard error, where it outlives the box.
    qWarning("%s", qUtf8Printable(message));
    if (Ending::begun())
        return;
    g_pending.append(message);
    QTimer::singleShot(0, qApp, &showPending);
}

void setHeld(bool held) {
    if (held == g_held)
        return;
    g_held = held;
    if (!held && !g_pending.isEmpty())
        QTimer::singleShot(0, qApp, &showPending);
}

QStringList pending() {
    return g_pending;
}

void setSink(std::function<void(const QString&)> sink) {
    g_sink = std::move(sink);
}

} // namespace ErrorBox

#include "platform/widgets/Ending.h"

#include "platform/core/StopSignals.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace Ending {
namespace {

bool g_begun = false;

} // namespace

void begin() {
    if (g_begun)
        return;
    g_begun = true;
    // Each modal window's loop returns once this handler has; the innermost goes first, so the
    // one under it becomes the active modal window. One that will not close is not waited for.
    QWidgetList seen;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (seen.contains(modal))
            break;
        seen << modal;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
    QApplication::closeAllWindows();
    // Also the loops of windows that would not close, and the program's own: each returns, and
    // none started from now on runs.
    QCoreApplication::exit(0);
}

bool begun() {
    return g_begun || StopSignals::pending();
}

} // namespace Ending

/*
 * Gives a dialog a fixed-size frame and centres it whenever the program shows it.
 */
#include "platform/FixedDialog.h"

#include "platform/ScreenCentre.h"

#include <QShowEvent>

FixedDialog::FixedDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void FixedDialog::showEvent(QShowEvent* event) {
    // Shows that come from the window system, such as restoring from minimized, do not move it.
    if (!event->spontaneous())
        centreOnScreen(*this);
    QDialog::showEvent(event);
}

#include "platform/widgets/FixedDialog.h"

#include "platform/widgets/Ending.h"
#include "platform/windowmanager/ScreenCentre.h"

#include <QKeyEvent>
#include <QShowEvent>

FixedDialog::FixedDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

int FixedDialog::exec() {
    if (Ending::begun())
        return Rejected;
    return QDialog::exec();
}

void FixedDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        centreOnScreen(*this);
    QDialog::showEvent(event);
}

void FixedDialog::keyPressEvent(QKeyEvent* event) {
    // A dialog without a cancel button is not cancelled by Escape (or whatever cancels on this
    // desktop): it stays as the player left it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

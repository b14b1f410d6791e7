/*
 * Runs the question in a nested event loop and reduces however it closes to a bool.
 */
#include "platform/widgets/ConfirmBox.h"

#include "platform/widgets/Ending.h"

#include <QMessageBox>
#include <QPushButton>

namespace ConfirmBox {

bool ask(QWidget* parent, const QString& text) {
    if (Ending::begun())
        return false;
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, QMessageBox::NoButton,
                    parent);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Compared by pointer: a box that Ending closes without a click on yes counts as No.
    return box.clickedButton() == yes;
}

} // namespace ConfirmBox

#include "dialogs/AboutDialog.h"

#include "platform/ScreenCentre.h"
#include "ui_AboutDialog.h"

#include <QShowEvent>

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::AboutDialog>()) {
    m_ui->setupUi(this);
    // A dialog frame: fixed size, a close box and nothing else.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        centreOnScreen(*this);
    QDialog::showEvent(event);
}

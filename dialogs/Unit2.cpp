/*
 * A fixed-size dialog built from its generated form and centred whenever the program shows it.
 */
#include "dialogs/Unit2.h"

#include "platform/ScreenCentre.h"
#include "ui_Unit2.h"

#include <QShowEvent>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TAboutBox>()) {
    m_ui->setupUi(this);
    // A dialog frame: fixed size, a close box and nothing else.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // must not move it.
    if (!event->spontaneous())
        centreOnScreen(*this);
    QDialog::showEvent(event);
}

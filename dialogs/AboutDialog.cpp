/*
 * Builds the dialog's widgets from its generated form; FixedDialog supplies the rest.
 */
#include "dialogs/AboutDialog.h"

#include "ui_AboutDialog.h"

AboutDialog::AboutDialog(QWidget* parent)
    : FixedDialog(parent), m_ui(std::make_unique<Ui::AboutDialog>()) {
    m_ui->setupUi(this);
}

AboutDialog::~AboutDialog() = default;

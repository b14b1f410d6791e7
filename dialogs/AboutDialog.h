// The About box: the program's icon, its name and version, and the notice line.
#pragma once

#include "platform/widgets/FixedDialog.h"

#include <memory>

namespace Ui {
class AboutDialog;
}

class AboutDialog : public FixedDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

private:
    std::unique_ptr<Ui::AboutDialog> m_ui;
};

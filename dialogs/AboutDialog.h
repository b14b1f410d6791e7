// The About box: the program's icon, its name and version, and the notice line.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class AboutDialog;
}

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::AboutDialog> m_ui;
};

// The frame of the game's dialogs: fixed size, a close box and nothing else, and centred on the
// screen each time it is shown.
#pragma once

#include <QDialog>

class FixedDialog : public QDialog {
    Q_OBJECT

public:
    explicit FixedDialog(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

// The frame of the game's dialogs: fixed size, a close box and nothing else, and centred on the
// screen each time it is shown. OK is their only button: Enter presses it, Escape does nothing.
#pragma once

#include <QDialog>

class FixedDialog : public QDialog {
    Q_OBJECT

public:
    explicit FixedDialog(QWidget* parent = nullptr);

    // Shows the dialog modally until it closes. Once the program ends (Ending) it does not open
    // and returns Rejected at once.
    int exec() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

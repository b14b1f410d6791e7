// The tests' one way of meeting a modal window (a message box or a dialog): whatever event loop
// runs, each one is read as it opens and handed once to a handler, which may answer it.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class ModalWatcher {
public:
    struct Button {
        QString text;
        QMessageBox::ButtonRole role; // InvalidRole outside a message box
    };

    // What a modal window showed as it opened.
    struct Shown {
        QString caption;
        QString text; // a message box's message, or a dialog's labels top to bottom, a line each
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<Button> buttons; // as they stand on screen, left to right
        QString defaultButton; // pressed by Enter
        QString escapeButton;  // a message box's answer to Escape

        QStringList buttonTexts() const;
    };

    // Called once for each modal window, after it was read. A window the handler leaves open
    // stays until something else closes it.
    using Handler = std::function<void(QWidget* modal)>;

    explicit ModalWatcher(Handler handler = close);

    // Every modal window seen so far, oldest first.
    QList<Shown> seen;
    // The texts of the windows seen so far that show one.
    QStringList texts() const;

    static Shown read(QWidget* modal);
    // Clicks the button showing `text`, or presses Escape when `text` is empty.
    static void press(QWidget* modal, const QString& text);
    // Closes the window with its affirmative answer, as Enter on its OK button does.
    static void close(QWidget* modal);

private:
    void look();

    Handler m_handler;
    QTimer m_timer;
    QPointer<QWidget> m_current; // the modal window last handed over
};

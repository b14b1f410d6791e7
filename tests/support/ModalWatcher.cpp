/*
 * A zero-interval timer polls for the active modal widget, because a modal window's own event loop
 * blocks the test code that opened it. When another window than the last one turns up, look()
 * records what it shows and then calls the handler. The handler can answer through press() or
 * close(), from inside that window's loop.
 */
#include "support/ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>

QStringList ModalWatcher::Shown::buttonTexts() const {
    QStringList texts;
    for (const Button& b : buttons)
        texts << b.text;
    return texts;
}

ModalWatcher::ModalWatcher(Handler handler) : m_handler(std::move(handler)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start(0); // ticks in every event loop, a modal window's own included
}

QStringList ModalWatcher::texts() const {
    QStringList texts;
    for (const Shown& s : seen)
        if (!s.text.isEmpty())
            texts << s.text;
    return texts;
}

void ModalWatcher::look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == m_current)
        return;
    // Set before the handler runs: if the handler spins an event loop, the timer ticks again and
    // would hand over the same window. As a QPointer it turns null when the window is destroyed,
    // so a new one at the same address still counts.
    m_current = modal;
    // Read first, since the handler may close the window.
    seen << read(modal);
    m_handler(modal);
}

ModalWatcher::Shown ModalWatcher::read(QWidget* modal) {
    Shown shown;
    shown.caption = modal->windowTitle();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box) {
        shown.text = box->text();
        shown.icon = box->icon();
        if (box->escapeButton())
            shown.escapeButton = box->escapeButton()->text();
    } else {
        QList<QLabel*> labels;
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (label->isVisibleTo(modal))
                labels << label;
        // findChildren follows the object tree, not the layout, so screen position decides the
        // order.
        std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        QStringList lines;
        for (QLabel* label : labels)
            lines << label->text();
        shown.text = lines.join(u'\n');
    }
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(modal))
            buttons << b;
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    for (QAbstractButton* b : buttons) {
        // Only a message box knows roles.
        shown.buttons << Button{b->text(), box ? box->buttonRole(b) : QMessageBox::InvalidRole};
        if (auto* push = qobject_cast<QPushButton*>(b); push && push->isDefault())
            shown.defaultButton = b->text();
    }
    return shown;
}

void ModalWatcher::press(QWidget* modal, const QString& text) {
    if (text.isEmpty()) {
        QTest::keyClick(modal, Qt::Key_Escape);
        return;
    }
    // The text must match in full, mnemonic included, as in "はい(&Y)"; without a match nothing is
    // pressed.
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
        if (b->text() == text) {
            b->click();
            // The click may close the window, so its other buttons are not touched afterwards.
            return;
        }
}

void ModalWatcher::close(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->accept();
    else
        modal->close();
}

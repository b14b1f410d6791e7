/*
 * Centres the window by its outer frame, then shifts by the frame's left and top, because
 * setGeometry takes the inner rectangle.
 */
#include "platform/ScreenCentre.h"

#include "platform/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QMargins frame = WindowFrame::margins(window.windowHandle());
    const QSize outer = window.size().grownBy(frame);
    // On a screen 1920 pixels wide, an outer width of 810 gives an offset of 555; a frame wider
    // than the screen gets 0.
    const QPoint outerTopLeft(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                              area.y() + std::max(0, (area.height() - outer.height()) / 2));
    window.setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), window.size()));
}

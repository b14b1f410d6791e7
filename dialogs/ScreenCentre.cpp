/*
 * Centres a window by its outer frame, falling back to the primary screen.
 */
#include "dialogs/ScreenCentre.h"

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
    const QSize outer = window.frameGeometry().size();
    // A 400-wide frame on a 1920-wide screen gets 760; a frame wider than the screen gets 0, not a
    // negative offset.
    const int left = std::max(0, (area.width() - outer.width()) / 2);
    const int top = std::max(0, (area.height() - outer.height()) / 2);
    window.move(area.x() + left, area.y() + top);
}

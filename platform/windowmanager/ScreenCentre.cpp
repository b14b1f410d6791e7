#include "platform/windowmanager/ScreenCentre.h"

#include "platform/windowmanager/FrameSettler.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void centreOnScreen(QWidget& window) {
    FrameSettler& settler = FrameSettler::of(window);
    centreOnScreen(window, settler.frame());
    settler.keepCentred();
}

void centreOnScreen(QWidget& window, QMargins frame) {
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A window that starts maximized or minimized is centred at its normal size, which it takes
    // when restored. Qt forgets that size if a maximized window is given a geometry, so the state
    // is set aside meanwhile.
    const Qt::WindowStates state = window.windowState();
    const Qt::WindowStates special =
        state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    const QSize size = special ? window.normalGeometry().size() : window.size();
    const QSize outer = size.grownBy(frame);
    const QPoint outerTopLeft(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                              area.y() + std::max(0, (area.height() - outer.height()) / 2));
    if (special)
        window.setWindowState(state & ~special);
    window.setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), size));
    if (special)
        window.setWindowState(state);
}

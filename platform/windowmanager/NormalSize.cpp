#include "platform/windowmanager/NormalSize.h"

#include "platform/windowmanager/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// How far short of the free area's width or height a laid-out window may stop, in logical
// pixels: a tiling window manager draws its borders and title bar without telling the window.
constexpr int kLayoutSlack = 32;

} // namespace

NormalSize& NormalSize::of(QWidget& window) {
    if (auto* watcher = window.findChild<NormalSize*>(QString(), Qt::FindDirectChildrenOnly))
        return *watcher;
    return *new NormalSize(window);
}

NormalSize::NormalSize(QWidget& window)
    : QObject(&window), m_window(&window), m_last(window.normalGeometry().size()) {
    m_window->winId(); // creates the native window when it does not exist yet
    m_watched = m_window->windowHandle();
    m_window->installEventFilter(this);
}

QSize NormalSize::size() const {
    const QSize now = m_window->normalGeometry().size();
    return m_window->windowState() == Qt::WindowNoState && laidOut() ? m_last : now;
}

bool NormalSize::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize &&
        m_window->windowState() == Qt::WindowNoState && !laidOut())
        m_last = m_window->size();
    return false;
}

bool NormalSize::laidOut() const {
    const QScreen* screen = m_window->screen();
    if (!screen)
        return false;
    const QSize free = screen->availableGeometry().size();
    const QSize outer = m_window->size().grownBy(WindowFrame::margins(m_watched));
    return outer.width() >= free.width() - kLayoutSlack ||
           outer.height() >= free.height() - kLayoutSlack;
}

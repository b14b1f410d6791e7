#include "placement/PlacementKeeper.h"

#include "placement/IniFile.h"
#include "placement/IniLocation.h"
#include "placement/WidgetPlacement.h"
#include "platform/ErrorBox.h"
#include "platform/WindowFrame.h"
#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/core/SafeSave.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>

PlacementKeeper::PlacementKeeper(QWidget* window) : QObject(window), m_window(window) {}

PlacementKeeper::~PlacementKeeper() {
    if (m_watched)
        m_watched->removeEventFilter(this);
}

void PlacementKeeper::restore() {
    if (!m_watched) {
        m_window->winId(); // creates the native window when it does not exist yet
        m_watched = m_window->windowHandle();
        m_watched->installEventFilter(this);
    }
    if (!m_enabled)
        return;
    // Someone else's link in the placement's place is never written through; the player hears
    // of it now, while there is a window to say it in, not only on the console at closing.
    // Its folders are opened once: the placement is saved where it was read, whatever happens
    // to their paths meanwhile.
    m_files = IniLocation::forThisProgram();
    if (const QString why = SafeSave::linkRefusal(m_files->writeTo); !why.isEmpty())
        ErrorBox::report(FileError::message(m_files->writeTo.shownPath(),
                                            QStringLiteral("書き込めません"), why));
    const auto items = WindowPlacement::parse(IniFile::read(m_files->readFrom, kSection, kKey));
    if (!items)
        return;
    const QMargins frame = frameMargins();
    WindowPlacement current = WidgetPlacement::of(*m_window, frame);
    // Not shown yet, a window stands where its form moved it: Qt puts the outer frame there.
    if (!m_window->isVisible() && current.state == WindowPlacement::Normal)
        current.moveTo(m_window->pos());
    // A size the window cannot take (too small to see or close, too large for the screen, beyond
    // what the numbers can hold) is not applied as it stands.
    const QSize minimum = m_window->minimumSizeHint()
                              .expandedTo(m_window->minimumSize())
                              .expandedTo(QSize(1, 1))
                              .grownBy(frame);
    const QScreen* screen =
        m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const QSize maximum = screen ? screen->availableGeometry().size() : minimum;
    WindowPlacement placement = current.merged(*items).sane(current, minimum, maximum);
    // Only the three states exist. A saved minimized state is left out unless asked for.
    if (placement.state < WindowPlacement::Normal || placement.state > WindowPlacement::Maximized ||
        (placement.state == WindowPlacement::Minimized && !m_resumeMinimized))
        placement.state = current.state;
    // Nothing here shows the window: it stays hidden until it is shown.
    WidgetPlacement::apply(placement, *m_window, frame);
    // Qt keeps no minimized or maximized positions: the saved ones go back as they came.
    m_minPosition = placement.minPosition;
    m_maxPosition = placement.maxPosition;
    if (placement.state == WindowPlacement::Maximized)
        m_maximizeAsked = m_window->normalGeometry().size();
    m_outerAsked = QSize(placement.right - placement.left, placement.bottom - placement.top);
    m_frameAsked = frame;
}

void PlacementKeeper::settleFrame() {
    // Where the frame cannot be known before the first showing (on Wayland Qt draws it itself,
    // once shown), the outer size was restored as if it had none: the window is made as much
    // smaller as the frame turns out to be, before its first frame is drawn.
    const QMargins frame = m_watched->frameMargins();
    if (m_watched->windowStates() == Qt::WindowNoState && !frame.isNull() && frame != m_frameAsked)
        m_window->resize(m_outerAsked->shrunkBy(frame));
    if (m_watched->isExposed())
        m_outerAsked.reset();
}

void PlacementKeeper::settleRefusedMaximize() {
    const QSize asked = *m_maximizeAsked;
    m_maximizeAsked.reset();
    // A window manager may refuse to maximize a window without a maximize box (xfwm4 does) and
    // yet keep it listed as maximized, framed as a maximized window and deaf to a request to
    // restore it. Shown at the very size it was given, the window is really normal: it is shown
    // again without the state, after the event at hand.
    if (!m_window->isMaximized() || m_window->size() != asked)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_window->isMaximized())
                return;
            m_window->hide();
            m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
            m_window->show();
        },
        Qt::QueuedConnection);
}

QMargins PlacementKeeper::frameMargins() {
    if (!m_frame)
        m_frame = WindowFrame::margins(m_window->windowHandle());
    return *m_frame;
}

void PlacementKeeper::save() {
    if (!m_files)
        m_files = IniLocation::forThisProgram();
    WindowPlacement placement = WidgetPlacement::of(*m_window, frameMargins());
    placement.minPosition = m_minPosition;
    placement.maxPosition = m_maxPosition;
    IniFile::write(m_files->writeTo, kSection, kKey, placement.toString());
}

bool PlacementKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_watched || !m_watched)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed &&
            m_enabled) {
            // The window is going away and the program with it: there is no one left to show
            // a box to, so a failure is only reported on the console.
            try {
                save();
            } catch (const Failure& e) {
                std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
            }
        }
        break;
    case QEvent::Expose:
        if (m_maximizeAsked && m_watched->isExposed())
            settleRefusedMaximize();
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
        if (m_outerAsked)
            settleFrame();
        // Once the window manager has framed the window its frame is known for sure. By the
        // time the window is destroyed it may have been unframed, so keep the last one seen.
        if (m_watched->isExposed() && m_watched->windowStates() == Qt::WindowNoState)
            m_frame = m_watched->frameMargins();
        break;
    default:
        break;
    }
    return false;
}

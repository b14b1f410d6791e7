#include "placement/PlacementKeeper.h"

#include "placement/IniFile.h"
#include "placement/IniLocation.h"
#include "placement/WidgetPlacement.h"
#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/core/SafeSave.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/windowmanager/FrameSettler.h"
#include "platform/windowmanager/NormalSize.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

PlacementKeeper::PlacementKeeper(QWidget* window) : QObject(window), m_window(window) {}

PlacementKeeper::~PlacementKeeper() {
    if (m_watched)
        m_watched->removeEventFilter(this);
}

void PlacementKeeper::restore() {
    if (!m_watched) {
        FrameSettler::of(*m_window); // creates the native window when it does not exist yet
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
    if (const auto items = WindowPlacement::parse(IniFile::read(m_files->readFrom, kSection, kKey)))
        apply(*items);
    // Watched from the size the window starts with: the one restored, or the form's.
    NormalSize::of(*m_window);
}

void PlacementKeeper::apply(const WindowPlacement::Items& items) {
    FrameSettler& settler = FrameSettler::of(*m_window);
    const QMargins frame = settler.frame();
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
    WindowPlacement placement = current.merged(items).sane(current, minimum, maximum);
    // Only the three states exist. A saved minimized state is left out unless asked for.
    if (placement.state < WindowPlacement::Normal || placement.state > WindowPlacement::Maximized ||
        (placement.state == WindowPlacement::Minimized && !m_resumeMinimized))
        placement.state = current.state;
    // Nothing here shows the window: it stays hidden until it is shown.
    WidgetPlacement::apply(placement, *m_window, frame);
    // Qt keeps no minimized or maximized positions: the saved ones go back as they came.
    m_minPosition = placement.minPosition;
    m_maxPosition = placement.maxPosition;
    settler.keepOuterSize(
        QSize(placement.right - placement.left, placement.bottom - placement.top));
    if (placement.state == WindowPlacement::Maximized)
        settler.expectMaximized();
}

void PlacementKeeper::save() {
    if (!m_files)
        m_files = IniLocation::forThisProgram();
    const QMargins frame = FrameSettler::of(*m_window).frame();
    WindowPlacement placement = WidgetPlacement::of(*m_window, frame);
    // The normal rectangle keeps its place and takes the size the player chose.
    const QSize outer = NormalSize::of(*m_window).size().grownBy(frame);
    placement.right = placement.left + outer.width();
    placement.bottom = placement.top + outer.height();
    placement.minPosition = m_minPosition;
    placement.maxPosition = m_maxPosition;
    IniFile::write(m_files->writeTo, kSection, kKey, placement.toString());
}

bool PlacementKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_watched || !m_watched)
        return QObject::eventFilter(watched, event);
    if (m_enabled && event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        // The window is going away and the program with it: there is no one left to show a box
        // to, so a failure is only reported on the console.
        try {
            save();
        } catch (const Failure& e) {
            qWarning("%s", qUtf8Printable(e.message()));
        }
    }
    return false;
}
